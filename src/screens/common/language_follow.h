#pragma once

#include <QAbstractItemModel>
#include <QList>

// A model whose roles carry texts of ours translates them as they are read; on every switch of
// language (AppLanguage::changed) this reports those roles changed on every row, so that the
// views read them again.
void followLanguage(QAbstractItemModel *model, QList<int> textRoles);
