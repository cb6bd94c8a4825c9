#pragma once

#include "core/records/service_record.h"
#include "screens/common/screen_backend.h"
#include "screens/services/service_form_widget.h"
#include "screens/services/service_list_model.h"

#include <QString>
#include <qcorotask.h>

#include <optional>

// The services tab: the account's price plans as cards, and the entry to the plan form.
class ServicesTab : public ScreenBackend {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
  Q_PROPERTY(QAbstractListModel *services READ services CONSTANT)

public:
  explicit ServicesTab(QObject *parent = nullptr);

  bool loading() const { return m_loading; }
  ServiceListModel *services() const { return m_services; }

  Q_INVOKABLE void fetch() { launch(_fetch()); }
  // Opens the form for the plan in `row`, or for a new plan when `row` is not a row.
  Q_INVOKABLE void showServiceForm(int row);
  // The view is done with the form's sheet.
  Q_INVOKABLE void releaseServiceForm(ServiceFormWidget *form);

  QCoro::Task<> _fetch();
  // Makes the form for `service` (none: a new plan); its after-save action reloads the list
  // without waiting and then asks the view to close the sheet. The tab owns the form.
  ServiceFormWidget *_showServiceForm(std::optional<ServiceRecord> service);

  static ServiceCard _buildServiceCard(const ServiceRecord &service, const QString &durationText,
                                       const QString &typeText);
  static QString _translateUnit(const QString &unit);
  static QString _durationText(const ServiceRecord &service);
  static QString _typeText(const ServiceRecord &service);

Q_SIGNALS:
  void loadingChanged();
  void serviceFormOpened(ServiceFormWidget *form);

private:
  void setLoading(bool value);

  bool m_loading = true;
  ServiceListModel *m_services;
};
