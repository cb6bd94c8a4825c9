/*
 * Ties the connection to the model as its context object, so it ends with the model; an empty
 * model reports nothing.
 */
#include "screens/common/language_follow.h"

#include "core/app_language.h"

void followLanguage(QAbstractItemModel *model, QList<int> textRoles) {
  QObject::connect(
      AppLanguage::instance(), &AppLanguage::changed, model, [model, roles = std::move(textRoles)] {
        const int rows = model->rowCount();
        if (rows > 0)
          Q_EMIT model->dataChanged(model->index(0, 0), model->index(rows - 1, 0), roles);
      });
}
