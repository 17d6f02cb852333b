// The tray icon wrapper: icon and tip, and the two button releases it reports.
#include <QCursor>
#include <QPixmap>
#include <QSignalSpy>
#include <QTest>

#include "gui/platform/tray.h"

using vantix::platform::TrayIcon;

// QFETCH needs ActivationReason registered as a metatype.
Q_DECLARE_METATYPE(QSystemTrayIcon::ActivationReason)

class TrayTest : public QObject {
  Q_OBJECT

 private slots:
  void icon_and_tip() {
    TrayIcon tray;
    QPixmap pixels(16, 16);
    pixels.fill(Qt::green);
    tray.set_icon(QIcon(pixels));
    tray.set_tip("1-Click Download, Right Click for Options.");
    QVERIFY(!tray.icon().isNull());
    QCOMPARE(tray.tip(), QString("1-Click Download, Right Click for Options."));
    // Qt must never pop up a menu of its own.
    QVERIFY(tray.qt_icon().contextMenu() == nullptr);
  }

  void button_releases_data() {
    QTest::addColumn<QSystemTrayIcon::ActivationReason>("reason");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("right");
    // Trigger becomes a left release and Context a right release. A double click and the middle
    // button emit neither signal.
    QTest::newRow("left button") << QSystemTrayIcon::Trigger << 1 << 0;
    QTest::newRow("right button") << QSystemTrayIcon::Context << 0 << 1;
    QTest::newRow("double click") << QSystemTrayIcon::DoubleClick << 0 << 0;
    QTest::newRow("middle button") << QSystemTrayIcon::MiddleClick << 0 << 0;
  }

  void button_releases() {
    QFETCH(QSystemTrayIcon::ActivationReason, reason);
    QFETCH(int, left);
    QFETCH(int, right);
    TrayIcon tray;
    QSignalSpy left_spy(&tray, &TrayIcon::left_released);
    QSignalSpy right_spy(&tray, &TrayIcon::right_released);
    // Emitting the Qt icon's `activated` signal directly drives the wrapper without a real click
    // on the tray.
    emit tray.qt_icon().activated(reason);
    QCOMPARE(left_spy.size(), left);
    QCOMPARE(right_spy.size(), right);
    // `right_released` carries the cursor position as its only argument, read when the release is
    // handled.
    if (right == 1) QCOMPARE(right_spy.front().front().toPoint(), QCursor::pos());
  }

  void right_release_reports_where_the_cursor_is() {
    TrayIcon tray;
    QSignalSpy right_spy(&tray, &TrayIcon::right_released);
    const QPoint near_right_edge(1000, 700);
    QCursor::setPos(near_right_edge);
    // Where setPos has no effect, the test skips rather than fail.
    if (QCursor::pos() != near_right_edge) QSKIP("this platform cannot place the cursor");
    emit tray.qt_icon().activated(QSystemTrayIcon::Context);
    QCOMPARE(right_spy.size(), 1);
    QCOMPARE(right_spy.front().front().toPoint(), near_right_edge);
  }

  void availability_is_what_qt_reports() {
    QCOMPARE(vantix::platform::tray_available(), QSystemTrayIcon::isSystemTrayAvailable());
  }
};

QTEST_MAIN(TrayTest)
#include "tray_test.moc"
