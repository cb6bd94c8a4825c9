/*
 * Keeps a plan form's state as plain text fields: the constructor prefills them from a stored plan
 * or leaves the defaults, the setters change them through setField(), and body() reads them back
 * when _save() runs. Numbers are parsed only in body(), so half-typed text can stay in a field.
 * The router choice lives in a separate object whose change signal is passed on. Both coroutines
 * hold a QPointer to the form and stop if it was destroyed during the request.
 */
#pragma once

#include "core/records/service_record.h"
#include "screens/common/router_choices.h"
#include "screens/common/screen_backend.h"

#include <QString>
#include <qcorotask.h>

#include <functional>
#include <optional>

// The plan form shown in a bottom sheet: prefilled from the plan being edited, it turns what was
// typed into the service body and creates or updates the plan.
class ServiceFormWidget : public ScreenBackend {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("The services tab opens the service form.")
  Q_PROPERTY(bool editing READ editing CONSTANT)
  Q_PROPERTY(QString nameText READ nameText WRITE setNameText NOTIFY fieldsChanged)
  Q_PROPERTY(QString uploadText READ uploadText WRITE setUploadText NOTIFY fieldsChanged)
  Q_PROPERTY(QString downloadText READ downloadText WRITE setDownloadText NOTIFY fieldsChanged)
  Q_PROPERTY(QString durationText READ durationText WRITE setDurationText NOTIFY fieldsChanged)
  Q_PROPERTY(QString priceText READ priceText WRITE setPriceText NOTIFY fieldsChanged)
  Q_PROPERTY(QString dataLimitText READ dataLimitText WRITE setDataLimitText NOTIFY fieldsChanged)
  Q_PROPERTY(QString validityUnit READ validityUnit WRITE setValidityUnit NOTIFY fieldsChanged)
  Q_PROPERTY(QString dataUnit READ dataUnit WRITE setDataUnit NOTIFY fieldsChanged)
  Q_PROPERTY(QString validityType READ validityType WRITE setValidityType NOTIFY fieldsChanged)
  Q_PROPERTY(QAbstractListModel *routers READ routers CONSTANT)
  Q_PROPERTY(int routerIndex READ routerIndex NOTIFY routerChoiceChanged)
  Q_PROPERTY(bool saving READ saving NOTIFY savingChanged)

public:
  explicit ServiceFormWidget(std::optional<ServiceRecord> service, QObject *parent = nullptr);

  // Runs once after each successful save.
  void setAfterSave(std::function<void()> action) { m_afterSave = std::move(action); }

  bool editing() const { return m_service.has_value(); }
  QString nameText() const { return m_nameText; }
  void setNameText(const QString &value) { setField(m_nameText, value); }
  QString uploadText() const { return m_uploadText; }
  void setUploadText(const QString &value) { setField(m_uploadText, value); }
  QString downloadText() const { return m_downloadText; }
  void setDownloadText(const QString &value) { setField(m_downloadText, value); }
  QString durationText() const { return m_durationText; }
  void setDurationText(const QString &value) { setField(m_durationText, value); }
  QString priceText() const { return m_priceText; }
  void setPriceText(const QString &value) { setField(m_priceText, value); }
  QString dataLimitText() const { return m_dataLimitText; }
  void setDataLimitText(const QString &value) { setField(m_dataLimitText, value); }
  QString validityUnit() const { return m_validityUnit; }
  void setValidityUnit(const QString &value) { setField(m_validityUnit, value); }
  QString dataUnit() const { return m_dataUnit; }
  // Changes the unit but not the number beside it: with "2" typed, body() sends 2 megabytes under
  // "MB" and 2048 after a switch to "GB".
  void setDataUnit(const QString &value) { setField(m_dataUnit, value); }
  QString validityType() const { return m_validityType; }
  void setValidityType(const QString &value) { setField(m_validityType, value); }

  RouterChoices *routers() const { return m_routers; }
  std::optional<qint64> routerChoice() const { return m_routers->chosenId(); }
  int routerIndex() const { return m_routers->chosenRow(); }
  bool saving() const { return m_saving; }

  // Picking an entry sets the choice; there is no way back to none.
  Q_INVOKABLE void chooseRouter(int row) { m_routers->chooseRow(row); }
  Q_INVOKABLE void save() { launch(_save()); }

  // Starts loading the routers; the fields are already filled.
  void fetchRouters() { launch(_fetchRouters()); }
  QCoro::Task<> _fetchRouters();
  // Ends without a request while another save runs, when the trimmed name is empty, or when the
  // edited plan has no id; only the last case reports a failure.
  QCoro::Task<> _save();

  // The body the fields stand for now.
  ServiceBody body() const;

Q_SIGNALS:
  // Shared by the nine text properties, so a change to one makes bindings on the others read again
  // too.
  void fieldsChanged();
  void routerChoiceChanged();
  void savingChanged();
  // The after-save action is done with the sheet.
  void closeRequested();

private:
  void prefill(const ServiceRecord &service);
  void setField(QString &field, const QString &value);
  void setSaving(bool value);

  // Its presence selects update over create. Edits go to the text fields and leave this record as
  // it was opened.
  std::optional<ServiceRecord> m_service;
  std::function<void()> m_afterSave;
  QString m_nameText;
  QString m_uploadText;
  QString m_downloadText;
  // Matches the 30 that body() falls back to when the text is not a whole number.
  QString m_durationText = QStringLiteral("30");
  QString m_priceText = QStringLiteral("0");
  QString m_dataLimitText;
  QString m_validityUnit = QStringLiteral("days");
  // prefill() switches to "GB" only for positive multiples of 1024: 2048 shows as 2 GB, while 1500
  // stays 1500 MB.
  QString m_dataUnit = QStringLiteral("MB");
  QString m_validityType = QStringLiteral("uptime");
  RouterChoices *m_routers;
  bool m_saving = false;
};
