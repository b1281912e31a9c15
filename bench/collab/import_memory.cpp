// The memory of the CSV import, measured from outside (/usr/bin/time -v, heaptrack):
//   import_memory reader FILE   reads and parses the file, nothing more;
//   import_memory import FILE   the users manager's whole import of the file into a new database
//                               in a temporary folder, ending with the real task dialog, its
//                               details shown and laid out, then closed.
// The password entries have one iteration: their strength changes the time, not the memory.
#include "collab/CsvReader.h"
#include "collab/Database.h"
#include "collab/forms/UsersMngForm.h"
#include "ui/dialogs/DialogService.h"

#include <QAbstractButton>
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QMessageBox>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>

#include <cstdio>

namespace {

// Gives the file to the import and shows its task dialog as the program does, with the details
// opened and drawn before it is closed.
class TMeasuredDialogs : public TNDQtDialogService {
public:
  explicit TMeasuredDialogs(QString fileName) : FFileName(std::move(fileName)) {}

  std::optional<QString> OpenFileNameWithHelp(QWidget*, const QString&, const QString&,
                                              const std::function<void()>&) override
  {
    return FFileName;
  }

  int TaskDialog(const TNDTaskDialog& dialog) override
  {
    Text = dialog.Text;
    QTimer::singleShot(0, [] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr) return;
      for (QAbstractButton* button : box->findChildren<QAbstractButton*>())
        if (button->text().startsWith(QStringLiteral("Show Details"))) button->click();
      if (auto* details = box->findChild<QTextEdit*>()) {
        details->document()->documentLayout()->documentSize();
        details->verticalScrollBar()->setValue(details->verticalScrollBar()->maximum());
      }
      box->grab();
      QTimer::singleShot(1000, box, [box] { box->done(0); });
    });
    return TNDQtDialogService::TaskDialog(dialog);
  }

  QString Text;

private:
  QString FFileName;
};

}  // namespace

int main(int argc, char** argv)
{
  QApplication app(argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: import_memory reader|import FILE\n");
    return 2;
  }
  const QString mode = QString::fromLocal8Bit(argv[1]);
  const QString fileName = QString::fromLocal8Bit(argv[2]);
  if (mode == QLatin1String("reader")) {
    try {
      const TNDCsvTable table = ReadCsvFile(fileName);
      std::printf("rows %zu, widest %d, held %zu bytes\n", table.RowCount(), table.WidestFieldCount, table.HeldBytes());
    } catch (const std::exception& error) {
      std::printf("%s\n", error.what());
    }
    return 0;
  }
  QTemporaryDir folder;
  TNDDatabase db;
  db.PasswordIterations = 1;
  db.SetFileName(folder.filePath(QStringLiteral("nodreldb.nddb")));
  if (!db.Open(QStringLiteral("nodrel-admin"))) {
    std::fprintf(stderr, "%s\n", qPrintable(db.LastError));
    return 1;
  }
  TMeasuredDialogs dialogs(fileName);
  TUsersMngHost host;
  host.Dialogs = &dialogs;
  host.Database = &db;
  TfrmUsersMng form(host);
  form.ShowPage(0);
  form.show();
  form.acImportCSVUsers->trigger();
  std::printf("%s\nusers in the database: %zu\n", qPrintable(dialogs.Text), db.Records("users").size());
  return 0;
}
