// Qt's own dialogs as the operator meets them: in Arabic, read right to left, and the save
// dialog opening in the documents folder, then where the last file was saved.
#include "app/desktop_platform.h"
#include "app/qt_translations.h"
#include "core/preferences.h"
#include "support/test_support.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {
QFileDialog *openFileDialog() {
  QFileDialog *found = nullptr;
  (void)QTest::qWaitFor(
      [&] {
        for (QWidget *widget : QApplication::topLevelWidgets())
          if (auto *dialog = qobject_cast<QFileDialog *>(widget); dialog && dialog->isVisible())
            found = dialog;
        return found != nullptr;
      },
      5000);
  return found;
}

bool hasArabic(const QString &text) {
  return std::any_of(text.begin(), text.end(),
                     [](QChar c) { return c.script() == QChar::Script_Arabic; });
}
} // namespace

class DesktopDialogsTest : public QObject {
  Q_OBJECT
  DesktopPlatform m_desktop;
  QTemporaryDir m_elsewhere;
  QString m_documents;

  // Opens the save dialog, checks where it starts, and saves as `typed` (or cancels with Escape
  // when it is empty).
  std::optional<QString> save(const QString &startsIn, const QString &typed) {
    auto task = m_desktop.chooseSaveFile(QStringLiteral("Cards_B1.pdf"),
                                         QStringLiteral("PDF Document"), QStringLiteral("*.pdf"));
    QFileDialog *dialog = openFileDialog();
    if (!dialog) {
      QTest::qFail("the save dialog did not open", __FILE__, __LINE__);
      return std::nullopt;
    }
    const QString shownFolder = QDir(dialog->directory()).canonicalPath();
    auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    if (!name) {
      QTest::qFail("the save dialog has no name field", __FILE__, __LINE__);
      return std::nullopt;
    }
    if (typed.isEmpty()) {
      QTest::keyClick(dialog, Qt::Key_Escape);
    } else {
      // The operator goes to the folder, then types the name and presses Return.
      dialog->setDirectory(QFileInfo(typed).absolutePath());
      name->selectAll();
      QTest::keyClicks(name, QFileInfo(typed).fileName());
      QTest::keyClick(name, Qt::Key_Return);
    }
    const std::optional<QString> chosen = awaitTask(std::move(task));
    if (shownFolder != QDir(startsIn).canonicalPath())
      QTest::qFail(qPrintable(QStringLiteral("opened in ") + shownFolder +
                              QStringLiteral(", not ") + startsIn),
                   __FILE__, __LINE__);
    return chosen;
  }

private Q_SLOTS:
  void initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_elsewhere.isValid());
    m_documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QVERIFY(QDir().mkpath(m_documents));
    Preferences().remove(QStringLiteral("save_folder"));
  }

  void qtsOwnTextsAreArabic() {
    QVERIFY(QtTranslations::install());
    // The program keeps its direction; only Qt's dialogs read right to left.
    QCOMPARE(QGuiApplication::layoutDirection(), Qt::LeftToRight);
    auto task = m_desktop.chooseSaveFile(QStringLiteral("Cards_B1.pdf"),
                                         QStringLiteral("PDF Document"), QStringLiteral("*.pdf"));
    QFileDialog *dialog = openFileDialog();
    QVERIFY(dialog);
    QCOMPARE(dialog->layoutDirection(), Qt::RightToLeft);
    auto *buttons = dialog->findChild<QDialogButtonBox *>();
    QVERIFY(buttons);
    for (QAbstractButton *button : buttons->buttons())
      QVERIFY2(hasArabic(button->text()), qPrintable(button->text()));
    QTest::keyClick(dialog, Qt::Key_Escape);
    QCOMPARE(awaitTask(std::move(task)), std::nullopt);
  }

  // The documents folder first (not the folder the program was started in), then the folder
  // saved to last, for as long as it is there.
  void theSaveDialogStartsWhereTheOperatorSaves() {
    QVERIFY(QDir::currentPath() != m_documents);
    QCOMPARE(save(m_documents, {}), std::nullopt);
    const QString target = m_elsewhere.filePath(QStringLiteral("sheet.pdf"));
    QCOMPARE(save(m_documents, target), std::optional<QString>(target));
    QCOMPARE(save(m_elsewhere.path(), {}), std::nullopt);
    QVERIFY(m_elsewhere.remove());
    QCOMPARE(save(m_documents, {}), std::nullopt);
  }
};

QTEST_MAIN(DesktopDialogsTest)
#include "test_desktop_dialogs.moc"
