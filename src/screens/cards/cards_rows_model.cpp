/*
 * Turns a list of batch tiles into flat rows and keeps views in step with them. For each batch a
 * Shape records what the views were last told, and m_starts holds the first row that follows from
 * those shapes, so row lookups rest on the recorded state and not on the tiles' live one. A tile's
 * signal leads to sync(), which compares the recorded shape with a fresh one and announces the
 * difference as inserted or removed rows. data() goes the other way: a binary search finds the
 * batch, and the offset inside it gives the kind of row.
 */
#include "screens/cards/cards_rows_model.h"

#include "screens/cards/cards_tab.h"

#include <algorithm>

// The tiles of the previous list are still dereferenced here to disconnect them, so they must be
// alive when a new list is set. A tile present in both lists would otherwise sync twice, once
// under its old index.
void BatchRowsModel::setTiles(const QList<BatchExpansionTile *> &tiles) {
  beginResetModel();
  for (BatchExpansionTile *tile : std::as_const(m_tiles))
    if (tile)
      disconnect(tile, nullptr, this, nullptr);
  m_tiles = tiles;
  m_shapes.clear();
  for (int i = 0; i < m_tiles.size(); ++i) {
    BatchExpansionTile *tile = m_tiles[i];
    m_shapes.append(shapeOf(tile));
    // Capturing the index is enough: the list changes only in setTiles(), which drops these
    // connections first.
    const auto resync = [this, i] { sync(i); };
    connect(tile, &BatchExpansionTile::expandedChanged, this, resync);
    connect(tile, &BatchExpansionTile::loadingChanged, this, resync);
    connect(tile, &BatchExpansionTile::hasMoreChanged, this, resync);
    connect(tile, &BatchExpansionTile::cardsAppended, this, resync);
  }
  recountStarts();
  endResetModel();
}

BatchRowsModel::Shape BatchRowsModel::shapeOf(const BatchExpansionTile *tile) const {
  Shape shape;
  shape.expanded = tile->expanded() && !m_headersOnly;
  shape.cards = tile->cardCount();
  // A progress row stands in for the first page only. A tile that loads with 0 cards shows it; one
  // that loads more with 50 cards on screen does not.
  shape.progress = shape.cards == 0 && tile->loading();
  shape.more = tile->hasMore();
  return shape;
}

// Running sum of the row counts: batches of 1, 5 and 1 rows start at 0, 1 and 6, and m_rowCount
// becomes 7.
void BatchRowsModel::recountStarts() {
  m_starts.resize(m_shapes.size());
  int row = 0;
  for (int i = 0; i < m_shapes.size(); ++i) {
    m_starts[i] = row;
    row += m_shapes[i].rows();
  }
  m_rowCount = row;
}

// `offset` counts from the row below the header, and `count` must be positive and equal the growth
// from the recorded shape to `next`. With a start of 6, offset 2 and count 3, rows 9 to 11 are
// announced. The shape changes between begin and end, so rowCount() is right on both sides.
void BatchRowsModel::insertBody(int batch, int offset, int count, const Shape &next) {
  const int first = m_starts[batch] + 1 + offset;
  beginInsertRows({}, first, first + count - 1);
  m_shapes[batch] = next;
  recountStarts();
  endInsertRows();
}

void BatchRowsModel::removeBody(int batch, int offset, int count, const Shape &next) {
  const int first = m_starts[batch] + 1 + offset;
  beginRemoveRows({}, first, first + count - 1);
  m_shapes[batch] = next;
  recountStarts();
  endRemoveRows();
}

// Brings one batch's rows from the shape last shown to the tile's present shape, one change at a
// time, so that views keep every row that did not change.
void BatchRowsModel::sync(int batch) {
  const Shape target = shapeOf(m_tiles[batch]);
  Shape now = m_shapes[batch];
  const int lastRowBefore = m_starts[batch] + now.rows() - 1;

  // Opening or closing moves the whole body at once. On closing, the count comes from `now`,
  // because next.body() is already 0.
  if (now.expanded != target.expanded) {
    Shape next = now;
    next.expanded = target.expanded;
    next.progress = target.progress;
    next.cards = target.cards;
    next.more = target.more;
    if (target.expanded && next.body() > 0)
      insertBody(batch, 0, next.body(), next);
    else if (!target.expanded && now.body() > 0)
      removeBody(batch, 0, now.body(), next);
    else
      m_shapes[batch] = next;
  } else if (now.expanded) {
    // The order matters, as each offset is computed from the rows left by the step before. When a
    // first page of 50 cards arrives, the progress row goes from offset 0, the cards enter at 0
    // and the "more" row at 50.
    if (now.progress && !target.progress) {
      Shape next = now;
      next.progress = false;
      removeBody(batch, 0, 1, next);
      now = next;
    }
    if (target.cards > now.cards) {
      Shape next = now;
      next.cards = target.cards;
      insertBody(batch, int(now.progress) + now.cards, target.cards - now.cards, next);
      now = next;
    }
    if (!now.progress && target.progress) {
      Shape next = now;
      next.progress = true;
      insertBody(batch, 0, 1, next);
      now = next;
    }
    if (now.more != target.more) {
      Shape next = now;
      next.more = target.more;
      if (target.more)
        insertBody(batch, int(now.progress) + now.cards, 1, next);
      else
        removeBody(batch, int(now.progress) + now.cards, 1, next);
      now = next;
    }
  } else {
    m_shapes[batch] = target;
  }

  // The row that closes a batch draws its rounded bottom edge; tell the old and the new one.
  const int lastRowAfter = m_starts[batch] + m_shapes[batch].rows() - 1;
  // After a batch shrinks, the old last row may belong to another batch or lie past the end. The
  // first case only makes views read the role again; the second is skipped.
  for (int row : {lastRowBefore, lastRowAfter}) {
    if (row >= m_starts[batch] && row < m_rowCount)
      Q_EMIT dataChanged(index(row), index(row), {LastInBatchRole});
  }
}

// Finds the first start beyond `row` and steps back one: with starts 0, 1 and 6, row 5 gives batch
// 1. Without batches the result is -1.
int BatchRowsModel::batchOfRow(int row) const {
  const auto it = std::upper_bound(m_starts.cbegin(), m_starts.cend(), row);
  return int(it - m_starts.cbegin()) - 1;
}

int BatchRowsModel::rowOfCard(BatchExpansionTile *tile, int card) const {
  const int batch = int(m_tiles.indexOf(tile));
  if (batch < 0 || card < 0)
    return -1;
  // Read from the recorded shape, so the row returned is one that views have been told of.
  const Shape &shape = m_shapes[batch];
  if (!shape.expanded || card >= shape.cards)
    return -1;
  return m_starts[batch] + 1 + int(shape.progress) + card;
}

int BatchRowsModel::rowCount(const QModelIndex &parent) const {
  return parent.isValid() ? 0 : m_rowCount;
}

QVariant BatchRowsModel::data(const QModelIndex &index, int role) const {
  if (!index.isValid() || index.row() < 0 || index.row() >= m_rowCount)
    return {};
  const int batch = batchOfRow(index.row());
  if (batch < 0)
    return {};
  const Shape &shape = m_shapes[batch];
  BatchExpansionTile *tile = m_tiles[batch];
  const int offset = index.row() - m_starts[batch];

  Kind kind = Header;
  int card = -1;
  if (offset > 0) {
    const int body = offset - 1;
    if (shape.progress && body == 0)
      kind = Progress;
    else if (body - int(shape.progress) < shape.cards) {
      kind = Card;
      card = body - int(shape.progress);
    } else {
      kind = More;
    }
  }

  switch (role) {
  case KindRole:
    return kind;
  case TileRole:
    return QVariant::fromValue(tile);
  case BatchIndexRole:
    return batch;
  case CardIndexRole:
    return card;
  case UsernameRole:
    // The tile may hold fewer cards than the recorded shape until sync() runs, hence the second
    // bound.
    return kind == Card && card < tile->cardCount() ? tile->cardAt(card).username : QString();
  case StatusRole:
    return kind == Card && card < tile->cardCount() ? tile->cardAt(card).status.toUpper()
                                                    : QString();
  case LastInBatchRole:
    return offset == shape.rows() - 1;
  default:
    return {};
  }
}

QHash<int, QByteArray> BatchRowsModel::roleNames() const {
  return {{KindRole, "kind"},
          {TileRole, "tile"},
          {BatchIndexRole, "batchIndex"},
          {CardIndexRole, "cardIndex"},
          {UsernameRole, "username"},
          {StatusRole, "status"},
          {LastInBatchRole, "lastInBatch"}};
}
