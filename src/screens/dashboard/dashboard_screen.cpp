/*
 * Loads the dashboard's figures and carries out the operator's actions on them: reset, change of
 * country, logout and copying a router's address. Results enter through setData(), which feeds the
 * router model and the chart before dataChanged tells views to read the getters again. A
 * successful reset or currency change ends in another _fetch(), so the figures shown come from the
 * service and not from a local guess. Operations that wait hold a QPointer to the screen and stop
 * if it has gone.
 */
#include "screens/dashboard/dashboard_screen.h"

#include "core/api_service.h"
#include "core/app_language.h"
#include "core/build_settings.h"
#include "core/json_text.h"

#include <QPointer>

namespace {
constexpr int kCopyNoticeMs = 2000;

// The names are only marked for translation here and stay in Arabic; countries() translates them
// on each read. The context must remain "DashboardScreen", because that is where this class's tr()
// looks them up.
QList<DashboardScreen::Country> makeCountryTable() {
  return {
      {QT_TRANSLATE_NOOP("DashboardScreen", "مصر"), QStringLiteral("🇪🇬"), QStringLiteral("EGP"),
       QStringLiteral("ج.م")},
      {QT_TRANSLATE_NOOP("DashboardScreen", "السودان"), QStringLiteral("🇸🇩"), QStringLiteral("SDG"),
       QStringLiteral("ج.س")},
      {QT_TRANSLATE_NOOP("DashboardScreen", "السعودية"), QStringLiteral("🇸🇦"),
       QStringLiteral("SAR"), QStringLiteral("ر.س")},
      {QT_TRANSLATE_NOOP("DashboardScreen", "الإمارات"), QStringLiteral("🇦🇪"),
       QStringLiteral("AED"), QStringLiteral("د.إ")},
      {QT_TRANSLATE_NOOP("DashboardScreen", "الكويت"), QStringLiteral("🇰🇼"), QStringLiteral("KWD"),
       QStringLiteral("د.ك")},
      {QT_TRANSLATE_NOOP("DashboardScreen", "قطر"), QStringLiteral("🇶🇦"), QStringLiteral("QAR"),
       QStringLiteral("ر.ق")},
      {QT_TRANSLATE_NOOP("DashboardScreen", "البحرين"), QStringLiteral("🇧🇭"), QStringLiteral("BHD"),
       QStringLiteral("د.ب")},
      {QT_TRANSLATE_NOOP("DashboardScreen", "عمان"), QStringLiteral("🇴🇲"), QStringLiteral("OMR"),
       QStringLiteral("ر.ع")},
      {QT_TRANSLATE_NOOP("DashboardScreen", "الأردن"), QStringLiteral("🇯🇴"), QStringLiteral("JOD"),
       QStringLiteral("د.ا")},
      {QT_TRANSLATE_NOOP("DashboardScreen", "فلسطين"), QStringLiteral("🇵🇸"), QStringLiteral("ILS"),
       QStringLiteral("₪")},
      {QT_TRANSLATE_NOOP("DashboardScreen", "ليبيا"), QStringLiteral("🇱🇾"), QStringLiteral("LYD"),
       QStringLiteral("د.ل")},
      {QT_TRANSLATE_NOOP("DashboardScreen", "العراق"), QStringLiteral("🇮🇶"), QStringLiteral("IQD"),
       QStringLiteral("ع.د")},
      {QT_TRANSLATE_NOOP("DashboardScreen", "اليمن"), QStringLiteral("🇾🇪"), QStringLiteral("YER"),
       QStringLiteral("ر.ي")},
      {QT_TRANSLATE_NOOP("DashboardScreen", "سوريا"), QStringLiteral("🇸🇾"), QStringLiteral("SYP"),
       QStringLiteral("ل.س")},
      {QT_TRANSLATE_NOOP("DashboardScreen", "لبنان"), QStringLiteral("🇱🇧"), QStringLiteral("LBP"),
       QStringLiteral("ل.ل")},
      {QT_TRANSLATE_NOOP("DashboardScreen", "المغرب"), QStringLiteral("🇲🇦"), QStringLiteral("MAD"),
       QStringLiteral("د.م")},
      {QT_TRANSLATE_NOOP("DashboardScreen", "الجزائر"), QStringLiteral("🇩🇿"), QStringLiteral("DZD"),
       QStringLiteral("د.ج")},
      {QT_TRANSLATE_NOOP("DashboardScreen", "تونس"), QStringLiteral("🇹🇳"), QStringLiteral("TND"),
       QStringLiteral("د.ت")},
  };
}
} // namespace

DashboardScreen::DashboardScreen(QObject *parent)
    : ScreenBackend(parent), m_routers(new DashboardRouterModel(this)),
      m_chart(new ProfitChart(this)), m_countries(makeCountryTable()),
      m_resetQuestion(new Confirmation(this)), m_logoutQuestion(new Confirmation(this)),
      m_remoteAccessHost(QString::fromUtf8(BuildSettings::remoteAccessHost)) {
  // The figures' fallbacks and the countries' names are read in the language of the moment.
  connect(AppLanguage::instance(), &AppLanguage::changed, this, [this] {
    Q_EMIT dataChanged();
    Q_EMIT countriesChanged();
  });
}

// The first load starts once QML has set the initial properties, so a notice centre bound there is
// in place before a failure has to be told.
void DashboardScreen::componentComplete() {
  fetch();
}

// Signals only real changes, so a _fetch() started while loading is already on causes no extra
// loadingChanged.
void DashboardScreen::setLoading(bool value) {
  if (m_loading == value)
    return;
  m_loading = value;
  Q_EMIT loadingChanged();
}

void DashboardScreen::setData(std::optional<DashboardStats> data) {
  // Stands in for absent data, so going from no data to an empty chart counts as no change.
  static const QList<DashboardChartPoint> kNoPoints;
  // Most refreshes bring the same chart; leaving it alone spares it a redraw and its animation.
  const bool sameChart =
      (m_data ? m_data->chartData() : kNoPoints) == (data ? data->chartData() : kNoPoints);
  // The comparison above must come first, as this overwrites the old points.
  m_data = std::move(data);
  m_routers->setRouters(m_data ? m_data->routers() : QList<DashboardRouter>());
  if (!sameChart)
    m_chart->setChartData(m_data ? m_data->chartData() : QList<DashboardChartPoint>());
  // Emitted last, so that views find the routers and the chart already up to date.
  Q_EMIT dataChanged();
}

void DashboardScreen::setRemoteAccessHost(const QString &host) {
  if (m_remoteAccessHost == host)
    return;
  m_remoteAccessHost = host;
  Q_EMIT remoteAccessHostChanged();
}

QString DashboardScreen::managerName() const {
  return m_data ? m_data->managerName() : DashboardStats::defaultManagerName();
}

QString DashboardScreen::hotspotActive() const {
  return m_data ? m_data->hotspotActive() : QString();
}

QString DashboardScreen::cardsSold() const {
  return m_data ? m_data->cardsSold() : QString();
}

QString DashboardScreen::activeCards() const {
  return m_data ? m_data->activeCards() : QString();
}

// Guards the four profit and traffic getters below: it is true only when m_data is set, so they
// may dereference it without a check of their own.
bool DashboardScreen::hasProfits() const {
  return m_data && m_data->hasProfits();
}

QString DashboardScreen::todayProfit() const {
  return hasProfits() ? m_data->todayProfit() + u' ' + m_data->currency() : QString();
}

QString DashboardScreen::monthProfit() const {
  return hasProfits() ? m_data->monthProfit() + u' ' + m_data->currency() : QString();
}

QString DashboardScreen::todayData() const {
  return hasProfits() ? m_data->todayDataGb() + QStringLiteral(" GB") : QString();
}

QString DashboardScreen::monthData() const {
  return hasProfits() ? m_data->monthDataGb() + QStringLiteral(" GB") : QString();
}

QString DashboardScreen::packageExpiry() const {
  return m_data ? m_data->packageExpiresAt() : DashboardStats::unknown();
}

QString DashboardScreen::packageCardLimit() const {
  if (!m_data)
    return DashboardStats::unknown();
  //: The package's card limit: no limit.
  return m_data->hasUnlimitedUsers() ? tr("غير محدود") : m_data->maxUsers();
}

// Rows keep the table's order, because chooseCountry() takes a position in this list as its index.
// The subtitle joins code and symbol, as in "ILS - ₪".
QVariantList DashboardScreen::countries() const {
  QVariantList list;
  list.reserve(m_countries.size());
  for (const Country &c : m_countries)
    list.append(
        QVariantMap{{QStringLiteral("name"), tr(c.name)},
                    {QStringLiteral("flag"), c.flag},
                    {QStringLiteral("currency"), c.currency},
                    {QStringLiteral("symbol"), c.symbol},
                    {QStringLiteral("subtitle"), c.currency + QStringLiteral(" - ") + c.symbol}});
  return list;
}

void DashboardScreen::chooseCountry(int index) {
  if (index < 0 || index >= m_countries.size())
    return;
  const Country &c = m_countries[index];
  // The service knows the country by its Arabic name, whatever the language shown.
  launch(_chooseCountry(QString::fromUtf8(c.name), c.currency));
}

// Failure leaves the earlier figures in place and shows the service's message, or a general text
// when it sent none.
QCoro::Task<> DashboardScreen::_fetch() {
  QPointer<DashboardScreen> self(this);
  setLoading(true);
  const ApiResult result = co_await ApiService::getDashboardStats();
  if (!self)
    co_return;
  if (Results::isSuccess(result)) {
    const auto data = result.find("data");
    // A successful answer without "data" clears the figures, unlike a failed one.
    setData(data == result.end() ? std::nullopt : DashboardStats::fromData(*data));
    // Follows setData(), so the loading state ends with the new figures already in place.
    setLoading(false);
    co_return;
  }
  setLoading(false);
  const QString message = Results::message(result);
  notifyFailure(message.isEmpty() ? tr("تعذر تحميل البيانات") : message);
}

QCoro::Task<> DashboardScreen::_refresh() {
  QPointer<DashboardScreen> self(this);
  // A count rather than a flag, since pulls can overlap: two take it to 2, and the first to finish
  // leaves 1, so refreshing still holds.
  ++m_pullsUnderWay;
  Q_EMIT refreshingChanged();
  co_await _fetch();
  if (!self)
    co_return;
  --m_pullsUnderWay;
  Q_EMIT refreshingChanged();
}

QCoro::Task<> DashboardScreen::_confirmReset() {
  QPointer<DashboardScreen> self(this);
  const Confirmation::Answer answer = co_await m_resetQuestion->ask();
  // The screen is checked before the answer; No and Closed both leave the statistics untouched.
  if (self && answer == Confirmation::Answer::Yes)
    co_await _reset();
}

QCoro::Task<> DashboardScreen::_reset() {
  QPointer<DashboardScreen> self(this);
  setLoading(true);
  const ApiResult result = co_await ApiService::resetDashboardStats();
  if (!self)
    co_return;
  if (Results::isSuccess(result)) {
    notify(tr("تم إعادة تعيين الإحصائيات بنجاح ✓"), NoticeCenter::Kind::SuccessDark);
    // Loading stays on through this second request, and _fetch() turns it off; only the failure
    // path below has to do so itself.
    co_await _fetch();
    co_return;
  }
  setLoading(false);
  notifyFailure(tr("فشل إعادة التعيين"));
}

// Takes its texts by value: the coroutine keeps its own copies while it waits, whatever becomes of
// the caller's.
QCoro::Task<> DashboardScreen::_chooseCountry(QString country, QString currency) {
  QPointer<DashboardScreen> self(this);
  setLoading(true);
  const ApiResult result = co_await ApiService::changeCurrency(country, currency);
  if (!self)
    co_return;
  if (Results::isSuccess(result)) {
    // The notice names the currency the service reports as set; the one requested is used when the
    // answer has no "data" object or its "currency" is missing or null.
    QString now = currency;
    if (const auto data = result.find("data"); data != result.end() && data->is_object())
      if (const auto set = data->find("currency"); set != data->end() && !set->is_null())
        now = textForm(*set);
    notify(tr("تم تحديث العملة إلى %1").arg(now), NoticeCenter::Kind::Success);
    co_await _fetch();
    co_return;
  }
  setLoading(false);
  notifyFailure(tr("فشل تحديث العملة"));
}

QCoro::Task<> DashboardScreen::_confirmLogout() {
  QPointer<DashboardScreen> self(this);
  const Confirmation::Answer answer = co_await m_logoutQuestion->ask();
  if (self && answer == Confirmation::Answer::Yes)
    co_await _logout();
}

QCoro::Task<> DashboardScreen::_logout() {
  QPointer<DashboardScreen> self(this);
  // The token is removed before loggedOut is emitted, so whoever reacts to the signal does so
  // after the removal has finished.
  co_await ApiService::removeToken();
  if (self)
    Q_EMIT loggedOut();
}

// The row counts in the router model's display order, connected routers first, not in the order
// the service sent. A row outside the model is ignored without a notice.
void DashboardScreen::_copyRouterAddress(int row) {
  const DashboardRouter *router = m_routers->routerAt(row);
  if (!router)
    return;
  // Routers without a port are listed too, so this case is told to the operator and the clipboard
  // keeps its content.
  if (!router->winboxPort) {
    notifyFailure(tr("عنوان الدخول غير متوفر لهذا الراوتر"));
    return;
  }
  // Uses the host set at the moment of copying, joined to the router's port by a colon.
  const QString address = m_remoteAccessHost + u':' + *router->winboxPort;
  platform()->copyToClipboard(address);
  notify(tr("تم نسخ عنوان Winbox: %1").arg(address), NoticeCenter::Kind::SuccessDark,
         kCopyNoticeMs);
}
