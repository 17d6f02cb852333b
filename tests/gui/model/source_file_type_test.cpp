// The conversion type a file added to the project starts with, from its contents: the
// record marks of each HEX format, blank lines before the first record, binary files, texts
// that only look like records at first sight, and files that cannot be read.
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "gui/model/documents/source_file_type.h"

using namespace vantix;

namespace {

QByteArray all_byte_values() {
  QByteArray bytes;
  for (int i = 0; i < 256; ++i) bytes.append(char(i));
  return bytes;
}

}  // namespace

class SourceFileTypeTest : public QObject {
  Q_OBJECT

 private slots:
  void from_the_contents_data() {
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<int>("type");
    QTest::newRow("empty file") << QByteArray() << 0;
    QTest::newRow("blanks only") << QByteArray(" \r\n\t\n\n") << 0;
    QTest::newRow("binary image") << all_byte_values() << 0;
    QTest::newRow("binary starting with a colon") << ":" + all_byte_values() << 0;
    QTest::newRow("plain text") << QByteArray("Release notes\n:00000001FF\n") << 0;
    QTest::newRow("a lone mark") << QByteArray(":\n:00000001FF\n") << 0;
    QTest::newRow("S and a letter") << QByteArray("Sample data\n") << 0;
    QTest::newRow("record with a stray letter") << QByteArray(":10000000G0\n") << 0;
    QTest::newRow("Intel") << QByteArray(":0400000001020304F2\r\n:00000001FF\r\n") << 1;
    QTest::newRow("Intel, lower case digits") << QByteArray(":0400000001020304f2\n") << 1;
    QTest::newRow("Motorola S0 header") << QByteArray("S00600004844521B\nS9030000FC\n") << 1;
    QTest::newRow("Motorola S1") << QByteArray("S107000001020304EE\n") << 1;
    QTest::newRow("Motorola in lower case") << QByteArray("s107000001020304ee\n") << 1;
    QTest::newRow("Tektronix extended") << QByteArray("%0E6E2100001020304\n") << 1;
    QTest::newRow("Tektronix") << QByteArray("/00000401040102030400\n") << 1;
    QTest::newRow("blank lines first") << QByteArray("\r\n\n   \t\r\n:00000001FF\r\n") << 1;
    QTest::newRow("carriage returns only") << QByteArray("\r\r:00000001FF\r") << 1;
    QTest::newRow("indented record") << QByteArray("   :00000001FF\n") << 1;
    QTest::newRow("no line end") << QByteArray(":00000001FF") << 1;
  }
  void from_the_contents() {
    QFETCH(QByteArray, contents);
    QFETCH(int, type);
    QTemporaryDir folder;
    const QString path = folder.filePath("source");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(contents), qint64(contents.size()));
    file.close();
    QCOMPARE(int(model::file_type_from_contents(path)), type);
  }

  // A file that cannot be read is loaded as it is, as before.
  void unreadable_files_are_binary() {
    QTemporaryDir folder;
    QCOMPARE(int(model::file_type_from_contents(folder.filePath("missing.hex"))), 0);
    QCOMPARE(int(model::file_type_from_contents(folder.path())), 0);
  }
};

QTEST_GUILESS_MAIN(SourceFileTypeTest)
#include "source_file_type_test.moc"
