#pragma once

#include "core/records/batch_record.h"
#include "core/records/card_record.h"
#include "screens/cards/cards_printing.h"
#include "screens/common/screen_backend.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <qcorotask.h>

#include <functional>
#include <optional>

class BatchRowsModel;
class BatchExpansionTile;
class GenerateCardsForm;

// The cards tab: the account's card batches, one expandable row each, and the entry to the
// generation sheet and the printer chooser. It also runs PDF exports, which belong to the window
// rather than to a row: a refresh of the list recreates every row, but an export runs to its end.
class CardsTab : public ScreenBackend {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
  Q_PROPERTY(int batchCount READ batchCount NOTIFY batchesChanged)
  Q_PROPERTY(BatchRowsModel *rows READ rows CONSTANT)
  // When the current rows were made (ms since the epoch): their staggered entrance counts from it.
  Q_PROPERTY(double rowsShownAt READ rowsShownAt NOTIFY batchesChanged)
  Q_PROPERTY(bool exportingPdf READ exportingPdf NOTIFY exportingPdfChanged)

public:
  explicit CardsTab(QObject *parent = nullptr);
  ~CardsTab() override;

  bool loading() const { return m_loading; }
  int batchCount() const { return int(m_batches.size()); }
  BatchRowsModel *rows() const { return m_rows; }
  double rowsShownAt() const { return m_rowsShownAt; }
  bool exportingPdf() const { return m_exportingPdf; }
  BatchExpansionTile *tileAt(int index) const;
  void setPrinting(CardPrinting printing);

  Q_INVOKABLE void fetchBatches() { launch(_fetchBatches()); }
  // Asks the view to confirm; the view answers through confirmDelete.
  Q_INVOKABLE void deleteBatch(const QString &batchNumber) {
    Q_EMIT deleteConfirmationRequested(batchNumber);
  }
  Q_INVOKABLE void confirmDelete(const QString &batchNumber, bool yes) {
    if (!yes)
      return;
    launch(_deleteBatch(batchNumber));
  }
  // Makes a fresh generation form; the view shows it in a sheet and releases it once closed.
  Q_INVOKABLE GenerateCardsForm *showGenerateCardsSheet() { return _showGenerateCardsSheet(); }
  Q_INVOKABLE void releaseGenerateCardsForm(GenerateCardsForm *form);
  // The answer of the PDF options dialog, as typed; text that is not a whole number counts as
  // 3 columns or 10 rows. Needs no row: the list may have been made anew while the dialog was
  // open.
  Q_INVOKABLE void downloadPdf(const QString &batchNumber, const QString &columnsText,
                               const QString &rowsText);

  QCoro::Task<> _fetchBatches();
  QCoro::Task<> _deleteBatch(QString batchNumber);
  GenerateCardsForm *_showGenerateCardsSheet();
  QCoro::Task<> _downloadPdf(QString batchNumber, qint64 columns, qint64 rows);

Q_SIGNALS:
  void loadingChanged();
  void batchesChanged();
  void exportingPdfChanged();
  void deleteConfirmationRequested(const QString &batchNumber);

private:
  void setLoading(bool value);
  void setExportingPdf(bool value);
  void rebuildTiles();

  bool m_loading = true;
  bool m_exportingPdf = false;
  double m_rowsShownAt = 0;
  QList<BatchRecord> m_batches;
  QList<BatchExpansionTile *> m_tiles;
  BatchRowsModel *m_rows;
  CardPrinting m_printing;
};

// One batch row: collapsed it names the batch; expanded it lists the batch's cards, fetched a
// page at a time, each printable on the thermal printer.
class BatchExpansionTile : public ScreenBackend {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("The cards tab makes its rows.")
  Q_PROPERTY(QString batchNumber READ batchNumber CONSTANT)
  Q_PROPERTY(QString title READ title CONSTANT)
  Q_PROPERTY(QString subtitle READ subtitle CONSTANT)
  Q_PROPERTY(bool expanded READ expanded NOTIFY expandedChanged)
  Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
  Q_PROPERTY(bool hasMore READ hasMore NOTIFY hasMoreChanged)
  Q_PROPERTY(int cardCount READ cardCount NOTIFY cardsAppended)

public:
  BatchExpansionTile(BatchRecord batch, CardsTab *tab, QObject *parent = nullptr);

  const BatchRecord &batch() const { return m_batch; }
  QString batchNumber() const { return m_batch.batchNumber; }
  QString title() const;
  QString subtitle() const;
  bool expanded() const { return m_expanded; }
  bool loading() const { return m_loading; }
  bool hasMore() const { return m_hasMore; }
  qint64 nextPage() const { return m_nextPage; }
  int cardCount() const { return int(m_cards.size()); }
  const CardRecord &cardAt(int index) const { return m_cards.at(index); }
  void setPrinting(CardPrinting printing) { m_printing = std::move(printing); }

  Q_INVOKABLE void toggleExpanded();
  Q_INVOKABLE void fetchCards() { launch(_fetchCards()); }
  Q_INVOKABLE void printCard(int index) { launch(_printCard(index)); }
  Q_INVOKABLE void requestDelete() { Q_EMIT deleteRequested(m_batch.batchNumber); }
  // The answer of the PDF options dialog for this batch (see CardsTab::downloadPdf).
  Q_INVOKABLE void downloadPdf(const QString &columnsText, const QString &rowsText);

  QCoro::Task<> _fetchCards();
  QCoro::Task<> _printCard(int index);
  QCoro::Task<> _downloadPdf(qint64 columns, qint64 rows);

Q_SIGNALS:
  void expandedChanged();
  void loadingChanged();
  void hasMoreChanged();
  void cardsAppended(int first, int count);
  void deleteRequested(const QString &batchNumber);

private:
  void setLoading(bool value);
  void setHasMore(bool value);

  BatchRecord m_batch;
  QPointer<CardsTab> m_tab;
  CardPrinting m_printing;
  QList<CardRecord> m_cards;
  bool m_loading = false;
  bool m_hasMore = false;
  bool m_expanded = false;
  qint64 m_nextPage = 1;
};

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
  Q_PROPERTY(int routerIndex MEMBER m_routerIndex NOTIFY choicesChanged)
  Q_PROPERTY(QStringList usernameTypeLabels READ usernameTypeLabels CONSTANT)
  Q_PROPERTY(int usernameTypeIndex MEMBER m_usernameTypeIndex NOTIFY fieldsChanged)
  Q_PROPERTY(bool usernameOnly MEMBER m_usernameOnly NOTIFY fieldsChanged)
  Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
  Q_PROPERTY(bool generating READ generating NOTIFY generatingChanged)

public:
  struct Choice {
    qint64 id = 0;
    QString name;
  };

  explicit GenerateCardsForm(std::function<void()> onSuccess, QObject *parent = nullptr);

  QStringList serviceNames() const;
  QStringList routerNames() const;
  static QStringList usernameTypeLabels();
  static QStringList usernameTypeValues();
  bool loading() const { return m_loading; }
  bool generating() const { return m_generating; }

  Q_INVOKABLE void fetchDependencies() { launch(_fetchDependencies()); }
  Q_INVOKABLE void generate() { launch(_generate()); }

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
  static QList<Choice> readChoices(const ApiResult &result);

  std::function<void()> m_onSuccess;
  QString m_countText = QStringLiteral("10");
  QString m_prefixText;
  QString m_usernameLengthText = QStringLiteral("8");
  QString m_passwordLengthText = QStringLiteral("8");
  QList<Choice> m_services;
  QList<Choice> m_routers;
  int m_serviceIndex = -1;
  int m_routerIndex = -1;
  int m_usernameTypeIndex = 0;
  bool m_usernameOnly = true;
  bool m_loading = true;
  bool m_generating = false;
};
