/*
 * Holds what the user enters for a batch of cards and runs two asynchronous operations, one that
 * loads the choices and one that sends the request. The form keeps its plans in its own list,
 * while routers live in a separate RouterChoices model that the router properties read and write
 * through. The invokable methods start the tasks and return at once, so results reach the view as
 * property changes and signals. On the way out, closeRequested tells the sheet whether a
 * generation was accepted.
 */
#pragma once

#include "core/api_result.h"
#include "core/records/service_record.h"
#include "screens/common/router_choices.h"
#include "screens/common/screen_backend.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <qcorotask.h>

#include <functional>
#include <optional>

// The generation sheet's form: offers the account's plans and routers and starts a generation.
class GenerateCardsForm : public ScreenBackend {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("The cards tab makes the generation form.")
  Q_PROPERTY(QString countText MEMBER m_countText NOTIFY fieldsChanged)
  Q_PROPERTY(QString prefixText MEMBER m_prefixText NOTIFY fieldsChanged)
  Q_PROPERTY(QString usernameLengthText MEMBER m_usernameLengthText NOTIFY fieldsChanged)
  Q_PROPERTY(QString passwordLengthText MEMBER m_passwordLengthText NOTIFY fieldsChanged)
  Q_PROPERTY(QStringList serviceNames READ serviceNames NOTIFY choicesChanged)
  Q_PROPERTY(QStringList routerNames READ routerNames NOTIFY choicesChanged)
  Q_PROPERTY(int serviceIndex MEMBER m_serviceIndex NOTIFY choicesChanged)
  Q_PROPERTY(int routerIndex READ routerIndex WRITE setRouterIndex NOTIFY choicesChanged)
  Q_PROPERTY(QStringList usernameTypeLabels READ usernameTypeLabels CONSTANT)
  Q_PROPERTY(int usernameTypeIndex MEMBER m_usernameTypeIndex NOTIFY fieldsChanged)
  Q_PROPERTY(bool usernameOnly MEMBER m_usernameOnly NOTIFY fieldsChanged)
  Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
  Q_PROPERTY(bool generating READ generating NOTIFY generatingChanged)

public:
  explicit GenerateCardsForm(std::function<void()> onSuccess, QObject *parent = nullptr);

  QStringList serviceNames() const;
  QStringList routerNames() const { return m_routers->labels(); }
  int routerIndex() const { return m_routers->chosenRow(); }
  // Goes through chooseRow, which ignores a row outside the list, so writing -1 keeps the current
  // router.
  void setRouterIndex(int index) { m_routers->chooseRow(index); }
  static QStringList usernameTypeLabels();
  static QStringList usernameTypeValues();
  bool loading() const { return m_loading; }
  bool generating() const { return m_generating; }

  Q_INVOKABLE void fetchDependencies() { launch(_fetchDependencies()); }
  Q_INVOKABLE void generate() { launch(_generate()); }

  // The operations return tasks so that a caller can await their end; the invokable wrappers above
  // drop the handle instead.
  QCoro::Task<> _fetchDependencies();
  QCoro::Task<> _generate();

  // The form as it would be sent now; nothing when the count is not between 1 and 5000.
  std::optional<nlohmann::ordered_json> request() const;

  static constexpr int kRefreshDelayMs = 1500;

Q_SIGNALS:
  void fieldsChanged();
  void choicesChanged();
  void loadingChanged();
  void generatingChanged();
  // The sheet should close: true once the server accepted a generation, false otherwise.
  void closeRequested(bool accepted);

private:
  std::function<void()> m_onSuccess;
  // Numbers stay as text because the fields are bound to what is typed, which may be empty or no
  // number at all. The initial 10 lies within the 1 to 5000 that request() accepts.
  QString m_countText = QStringLiteral("10");
  QString m_prefixText;
  QString m_usernameLengthText = QStringLiteral("8");
  QString m_passwordLengthText = QStringLiteral("8");
  // Only plans with an integer id: the body carries integers.
  QList<ServiceRecord> m_services;
  // The router accessors dereference this without a check, so it has to be set before any router
  // property is read.
  RouterChoices *m_routers;
  // -1 is no row of the list, so no plan is selected at the start.
  int m_serviceIndex = -1;
  int m_usernameTypeIndex = 0;
  bool m_usernameOnly = true;
  // True before any fetch has begun, so a view bound to it starts out in its loading state.
  bool m_loading = true;
  bool m_generating = false;
};
