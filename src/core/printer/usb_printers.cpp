/*
 * Builds the list of USB printers: device paths come from the environment override or from
 * /dev/usb, and each path is looked up in udev for a readable name. A path that udev knows nothing
 * about still gets an entry under a fallback name, so missing udev data does not hide a printer.
 * The udev context lives for one listing, and nothing is kept between calls.
 */
#include "core/printer/usb_printers.h"

#include "core/printer/usb_link.h"

#include <QDir>
#include <QFileInfo>

#include <libudev.h>
#include <memory>
#include <unistd.h>

namespace {
struct UdevDeleter {
  void operator()(udev *u) const { udev_unref(u); }
  void operator()(udev_device *d) const { udev_device_unref(d); }
};
using UdevPtr = std::unique_ptr<udev, UdevDeleter>;
using DevicePtr = std::unique_ptr<udev_device, UdevDeleter>;

QString attribute(udev_device *device, const char *name) {
  const char *value = udev_device_get_sysattr_value(device, name);
  return value ? QString::fromUtf8(value).trimmed() : QString();
}

// "Make Model" from the USB device above the usblp interface; empty when udev has nothing.
QString makeAndModel(udev *context, const QString &path) {
  if (!context)
    return {};
  DevicePtr device(udev_device_new_from_subsystem_sysname(
      context, "usbmisc", QFileInfo(path).fileName().toLocal8Bit().constData()));
  if (!device)
    return {};
  // The parent is borrowed from `device`: it must not be unreferenced here and is valid only while
  // `device` lives.
  udev_device *usb =
      udev_device_get_parent_with_subsystem_devtype(device.get(), "usb", "usb_device");
  if (!usb)
    return {};
  const QString make = attribute(usb, "manufacturer");
  const QString model = attribute(usb, "product");
  // Avoids doubling the make: "MAKE" with "Make X1" gives "Make X1". An empty make also ends here,
  // since any text starts with the empty one, and leaves the model alone.
  if (model.startsWith(make, Qt::CaseInsensitive))
    return model;
  return QStringList{make, model}.join(u' ').trimmed();
}

QStringList devicePaths() {
  const QString override = qEnvironmentVariable(UsbPrinters::kPathOverrideVariable);
  if (!override.isEmpty())
    return override.split(u':', Qt::SkipEmptyParts);
  QStringList paths;
  const QDir dir(QStringLiteral("/dev/usb"));
  // Qt lists character devices as System entries, so the Files filter alone would miss the lp
  // nodes.
  const QStringList names =
      dir.entryList({QStringLiteral("lp*")}, QDir::System | QDir::Files, QDir::Name);
  for (const QString &name : names)
    paths << dir.filePath(name);
  return paths;
}
} // namespace

QList<PairedPrinter> UsbPrinters::list() {
  UdevPtr context(udev_new());
  QList<PairedPrinter> printers;
  for (const QString &path : devicePaths()) {
    QString name = makeAndModel(context.get(), path);
    if (name.isEmpty())
      name = QStringLiteral("USB printer %1").arg(QFileInfo(path).fileName());
    printers.append(PairedPrinter{name, path, PairedPrinter::Kind::Usb});
  }
  return printers;
}

bool UsbPrinters::mayOpen(const QString &path) {
  return ::access(path.toLocal8Bit().constData(), R_OK | W_OK) == 0 ||
         ::access(path.toLocal8Bit().constData(), W_OK) == 0;
}
