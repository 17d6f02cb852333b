// A file's bytes, read and written whole, for the Qt test suites.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTest>

namespace vantix::test {

// What the file at `path` holds, or "<unreadable>".
inline QByteArray contents_of(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return QByteArray("<unreadable>");
  return file.readAll();
}

// Makes the file at `path` hold exactly `bytes`.
inline void put(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  QCOMPARE(file.write(bytes), bytes.size());
}

}  // namespace vantix::test
