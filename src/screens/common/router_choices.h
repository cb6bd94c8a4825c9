#pragma once

#include "core/api_result.h"
#include "core/records/router_record.h"

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The account's routers as a drop-down offers them, in the server's order, and the one chosen.
// Screens differ in which routers they offer, how they label them and what a reload does to the
// choice; each says so in the Settings it builds this model with.
class RouterChoices : public QAbstractListModel {
  Q_OBJECT
  QML_ANONYMOUS
  Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
  enum Role { LabelRole = Qt::UserRole + 1, RouterIdRole, ValueRole };

  // Which routers are offered.
  enum class Listing {
    Every,     // every router, also one without an id: choosing it chooses no id
    IntegerId, // only routers whose id is an integer, the only kind some bodies carry
    AnyId,     // every router whose id is not null, whatever its kind
  };

  // How a router is labelled. A name "in text form" is a string as it is, any other value as
  // textForm() writes it.
  enum class Label {
    NameOrUnknown, // the name in text form; a null or missing name reads "Unknown Router"
    NameOrHashId,  // the name in text form; a null or missing name reads "#" and the id
    StringNameOnly // the name when it is a string, otherwise empty
  };

  // What a new list does to the choice.
  enum class OnReload {
    ChooseFirst,  // the first router is chosen, or none when the list is empty
    KeepChosenId, // the chosen id stays, listed or not; its row follows it
  };

  struct Settings {
    Listing listing;
    Label label;
    OnReload onReload;
  };

  explicit RouterChoices(Settings settings, QObject *parent = nullptr);

  int rowCount(const QModelIndex &parent = QModelIndex()) const override;
  QVariant data(const QModelIndex &index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

  int count() const { return int(m_routers.size()); }
  QString labelAt(int row) const;
  // The labels in order, for drop-downs that take a list of texts.
  QStringList labels() const;
  // [{label, value}] in order; value is the text form of the router's id.
  QVariantList labelsAndValues() const;

  // Replaces the list with the routers the settings offer; the choice follows OnReload.
  void replace(const QList<RouterRecord> &routers);
  // The same with the routers in a successful answer's "data".
  void replaceFromAnswer(const ApiResult &answer);

  // -1 when nothing is chosen or the chosen id is not listed.
  int chosenRow() const { return m_row; }
  bool hasChoice() const { return m_chosenId.has_value(); }
  // The chosen router's id when it is an integer.
  std::optional<qint64> chosenId() const;
  // The text form of the chosen router's id; empty when nothing is chosen.
  QString chosenValue() const;

  // A row outside the list is ignored: picking never leads back to no choice.
  void chooseRow(int row);
  // Chooses by id, also one not (yet) listed; nothing clears the choice.
  void chooseId(std::optional<qint64> id);
  // Chooses the listed router whose id has this text form; any other text is ignored.
  void chooseValue(const QString &value);

Q_SIGNALS:
  void countChanged();
  void choiceChanged();

private:
  bool offers(const RouterRecord &router) const;
  int rowOf(const nlohmann::ordered_json &id) const;
  void setChoice(int row, std::optional<nlohmann::ordered_json> id);

  Settings m_settings;
  QList<RouterRecord> m_routers;
  int m_row = -1;
  // The chosen router's id as sent; null for a listed router that has none.
  std::optional<nlohmann::ordered_json> m_chosenId;
};
