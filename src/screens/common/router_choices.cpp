/*
 * Keeps a filtered copy of the router list together with a choice stored twice, as a row and as an
 * id. A new list passes through offers() inside a model reset, and then the reload setting decides
 * what becomes of the choice. Picks by row, id or text all end in setChoice(), which signals only
 * on a real change. Ids are compared as the JSON values the server sent, and turned into text or
 * an integer only when read out.
 */
#include "screens/common/router_choices.h"

#include "core/json_text.h"
#include "core/records/service_record.h"

#include <QVariantMap>

namespace {
using json = nlohmann::ordered_json;
} // namespace

RouterChoices::RouterChoices(Settings settings, QObject *parent)
    : QAbstractListModel(parent), m_settings(settings) {}

int RouterChoices::rowCount(const QModelIndex &parent) const {
  // The list is flat: only the invisible root has rows, so a valid parent reports none.
  return parent.isValid() ? 0 : count();
}

QVariant RouterChoices::data(const QModelIndex &index, int role) const {
  // Rejects invalid, out-of-range and nested indexes, which makes the unchecked at() below valid.
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
    return {};
  const RouterRecord &router = m_routers.at(index.row());
  switch (role) {
  case Qt::DisplayRole:
  case LabelRole:
    return labelAt(index.row());
  case RouterIdRole:
    // A router without an integer id yields an empty QVariant here, while ValueRole still gives
    // the text form of whatever id was sent.
    return router.id ? QVariant::fromValue(*router.id) : QVariant();
  case ValueRole:
    return textForm(router.sentId);
  default:
    return {};
  }
}

QHash<int, QByteArray> RouterChoices::roleNames() const {
  return {{LabelRole, "label"}, {RouterIdRole, "routerId"}, {ValueRole, "value"}};
}

QString RouterChoices::labelAt(int row) const {
  if (row < 0 || row >= count())
    return {};
  const RouterRecord &router = m_routers.at(row);
  switch (m_settings.label) {
  case Label::NameOrUnknown:
    return router.name.is_null() ? QStringLiteral("Unknown Router") : textForm(router.name);
  case Label::NameOrHashId:
    return router.name.is_null() ? u'#' + textForm(router.sentId) : textForm(router.name);
  case Label::StringNameOnly:
    return router.nameString().value_or(QString());
  }
  return {};
}

QStringList RouterChoices::labels() const {
  QStringList texts;
  for (int row = 0; row < count(); ++row)
    texts << labelAt(row);
  return texts;
}

QVariantList RouterChoices::labelsAndValues() const {
  QVariantList list;
  for (int row = 0; row < count(); ++row)
    list.append(QVariantMap{{QStringLiteral("label"), labelAt(row)},
                            {QStringLiteral("value"), textForm(m_routers.at(row).sentId)}});
  return list;
}

bool RouterChoices::offers(const RouterRecord &router) const {
  switch (m_settings.listing) {
  case Listing::Every:
    return true;
  case Listing::IntegerId:
    return router.id.has_value();
  case Listing::AnyId:
    return !router.sentId.is_null();
  }
  return false;
}

void RouterChoices::replace(const QList<RouterRecord> &routers) {
  // Taken before the list is cleared, so that replacing five routers with five others resets the
  // model without reporting a new count.
  const int before = count();
  beginResetModel();
  m_routers.clear();
  for (const RouterRecord &router : routers) {
    if (offers(router))
      m_routers.append(router);
  }
  endResetModel();
  if (before != count())
    Q_EMIT countChanged();

  if (m_settings.onReload == OnReload::ChooseFirst) {
    // A choice from the earlier list could name a router the account no longer has.
    m_row = m_routers.isEmpty() ? -1 : 0;
    m_chosenId = m_routers.isEmpty() ? std::nullopt : std::optional(m_routers.first().sentId);
  } else {
    // Looks the kept id up again because its row may have moved. If id 7 was chosen before
    // loading, the row is -1; once a list has it in third place, the row becomes 2.
    m_row = m_chosenId ? rowOf(*m_chosenId) : -1;
  }
  // Always told: a drop-down resets its own index when its model resets.
  Q_EMIT choiceChanged();
}

void RouterChoices::replaceFromAnswer(const ApiResult &answer) {
  // An answer that is no object, or has no "data", gives end() here, and the next line then reads
  // the list from a null value.
  const auto data = answer.is_object() ? answer.find("data") : answer.end();
  replace(readList<RouterRecord>(data == answer.end() ? json() : *data));
}

std::optional<qint64> RouterChoices::chosenId() const {
  return m_chosenId ? jsonInteger(*m_chosenId) : std::nullopt;
}

QString RouterChoices::chosenValue() const {
  return m_chosenId ? textForm(*m_chosenId) : QString();
}

void RouterChoices::chooseRow(int row) {
  if (row < 0 || row >= count())
    return;
  setChoice(row, m_routers.at(row).sentId);
}

void RouterChoices::chooseId(std::optional<qint64> id) {
  if (!id)
    return;
  // An unlisted id is stored with row -1, so a later reload under KeepChosenId can still find its
  // row.
  setChoice(rowOf(json(*id)), json(*id));
}

void RouterChoices::chooseValue(const QString &value) {
  for (int row = 0; row < count(); ++row) {
    // The first match wins when several listed ids share a text form.
    if (textForm(m_routers.at(row).sentId) == value) {
      chooseRow(row);
      return;
    }
  }
}

int RouterChoices::rowOf(const json &id) const {
  for (int row = 0; row < count(); ++row) {
    // Compares JSON values, not texts: the string "7" does not match the number 7. With duplicate
    // ids the first row is returned.
    if (m_routers.at(row).sentId == id)
      return row;
  }
  return -1;
}

void RouterChoices::setChoice(int row, std::optional<json> id) {
  // Both parts are compared because either can change alone, for example when two rows carry the
  // same id.
  if (row == m_row && id == m_chosenId)
    return;
  m_row = row;
  m_chosenId = std::move(id);
  Q_EMIT choiceChanged();
}
