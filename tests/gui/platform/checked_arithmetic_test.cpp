// Checked arithmetic: results within range pass through; overflow and range violations throw
// with the message the error handler shows.
#include <QTest>
#include <cstdint>
#include <functional>
#include <limits>

#include "gui/platform/checked_arithmetic.h"

using namespace vantix::platform;

// Registers std::function<long long()> with Qt's meta-type system, which is needed before it can
// serve as a QTest data column.
Q_DECLARE_METATYPE(std::function<long long()>)

namespace {

using Operation = std::function<long long()>;
// The int limits give the edge cases: kMax - 1 + 1 still fits, while kMax + 1 does not.
constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();

}  // namespace

class CheckedArithmeticTest : public QObject {
  Q_OBJECT

 private slots:
  void operations_data() {
    QTest::addColumn<Operation>("operation");
    // For an empty error the operation must return result; for any other text it must throw an
    // ArithmeticError whose what() equals it.
    QTest::addColumn<QString>("error");  // empty: no error
    QTest::addColumn<long long>("result");
    auto row = [](const char* name, Operation operation, const char* error, long long result) {
      QTest::newRow(name) << operation << QString(error) << result;
    };
    row(
        "add", [] { return checked_add(40, 2); }, "", 42);
    row(
        "add to the largest", [] { return checked_add(kMax - 1, 1); }, "", kMax);
    row(
        "add past the largest", [] { return checked_add(kMax, 1); }, kIntegerOverflow, 0);
    row(
        "add past the smallest", [] { return checked_add(kMin, -1); }, kIntegerOverflow, 0);
    // Plain unsigned arithmetic would wrap 0xFFFFFFFF + 1 to 0; checked_add throws instead.
    row(
        "unsigned add wraps no more",
        [] { return static_cast<long long>(checked_add(0xFFFFFFFFu, 1u)); }, kIntegerOverflow, 0);
    row(
        "sub", [] { return checked_sub(2, 44); }, "", -42);
    row(
        "sub past the smallest", [] { return checked_sub(kMin, 1); }, kIntegerOverflow, 0);
    row(
        "unsigned sub below zero", [] { return static_cast<long long>(checked_sub(0u, 1u)); },
        kIntegerOverflow, 0);
    row(
        "mul", [] { return checked_mul(1024, 128); }, "", 131072);
    // 65536 × 32768 = 2^31, one above the int maximum of 2^31 − 1.
    row(
        "mul past the largest", [] { return checked_mul(65536, 32768); }, kIntegerOverflow, 0);
    // 2^40 × 2^20 = 2^60, which fits in int64_t, so the same multiplication that overflows int
    // passes at this width.
    row(
        "64-bit mul", [] { return checked_mul<std::int64_t>(1LL << 40, 1 << 20); }, "", 1LL << 60);
    row(
        "64-bit to 32-bit fits", [] { return checked_cast<std::int32_t>(std::int64_t{-5}); }, "",
        -5);
    // 0x80000000 is 2147483648, one above the int32_t maximum.
    row(
        "64-bit to 32-bit too large",
        [] { return checked_cast<std::int32_t>(std::int64_t{0x80000000}); }, kRangeCheckError, 0);
    row(
        "negative to unsigned", [] { return checked_cast<std::uint16_t>(-1); }, kRangeCheckError,
        0);
    // Across int, long long and unsigned arguments, kEmulatorNumberRange accepts 1 and 256 and
    // rejects 0 and 257.
    row(
        "emulator 1", [] { return checked_range(1, kEmulatorNumberRange); }, "", 1);
    row(
        "emulator 256", [] { return checked_range(256LL, kEmulatorNumberRange); }, "", 256);
    row(
        "emulator 0", [] { return checked_range(0, kEmulatorNumberRange); }, kRangeCheckError, 0);
    row(
        "emulator 257", [] { return checked_range(257u, kEmulatorNumberRange); }, kRangeCheckError,
        0);
  }

  void operations() {
    QFETCH(Operation, operation);
    QFETCH(QString, error);
    QFETCH(long long, result);
    try {
      const long long got = operation();
      // If a row expects an error but the operation returns, this check fails and the message
      // shows the value that came back.
      QVERIFY2(error.isEmpty(), qPrintable("no error, result " + QString::number(got)));
      QCOMPARE(got, result);
    } catch (const ArithmeticError& thrown) {
      QCOMPARE(QString(thrown.what()), error);
    }
  }
};

QTEST_GUILESS_MAIN(CheckedArithmeticTest)
#include "checked_arithmetic_test.moc"
