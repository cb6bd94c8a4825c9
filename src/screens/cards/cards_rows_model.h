#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

class BatchExpansionTile;

// The batch list as one flat, virtualised list: each batch is a header row followed, while it is
// open, by a progress row, its card lines and a "more" row. A batch of thousands of cards thus
// creates only the lines on screen, and a new page is inserted below what is shown without
// rebuilding it.
class BatchRowsModel : public QAbstractListModel {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("The cards tab owns its rows.")

public:
  enum Kind { Header, Progress, Card, More };
  Q_ENUM(Kind)
  enum Role {
    KindRole = Qt::UserRole + 1,
    TileRole,
    BatchIndexRole,
    CardIndexRole,
    UsernameRole,
    StatusRole,
    LastInBatchRole,
  };

  using QAbstractListModel::QAbstractListModel;

  // Replaces every row; the tiles stay owned by the caller.
  void setTiles(const QList<BatchExpansionTile *> &tiles);
  // Only the header rows, every batch shown closed whatever its state: the list beside the open
  // batch on a wide window. Set before the tiles.
  void setHeadersOnly(bool headersOnly) { m_headersOnly = headersOnly; }

  // The row of the card `card` of `tile`; -1 when it is not listed.
  Q_INVOKABLE int rowOfCard(BatchExpansionTile *tile, int card) const;

  int rowCount(const QModelIndex &parent = {}) const override;
  QVariant data(const QModelIndex &index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

private:
  struct Shape {
    bool expanded = false;
    bool progress = false;
    int cards = 0;
    bool more = false;
    int body() const { return expanded ? int(progress) + cards + int(more) : 0; }
    int rows() const { return 1 + body(); }
  };

  Shape shapeOf(const BatchExpansionTile *tile) const;
  void sync(int batch);
  void insertBody(int batch, int offset, int count, const Shape &next);
  void removeBody(int batch, int offset, int count, const Shape &next);
  void recountStarts();
  int batchOfRow(int row) const;

  QList<BatchExpansionTile *> m_tiles;
  QList<Shape> m_shapes;
  QList<int> m_starts; // first row of each batch
  int m_rowCount = 0;
  bool m_headersOnly = false;
};
