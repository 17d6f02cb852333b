// The rules behind the emulator pages, without windows: model and module names and the
// "Not Available" rules, the size list, the configuration check's plan and messages, the
// port table with the custom text, the timing word, and the self test's command line and
// start errors.
#include <QTest>

#include "gui/model/emulators/emulator_config_check.h"
#include "gui/model/emulators/emulator_identity_text.h"
#include "gui/model/emulators/emulator_size_list.h"
#include "gui/model/emulators/hardware_port.h"
#include "gui/model/emulators/self_test_launch.h"
#include "gui/model/timing_settings.h"
#include "gui/platform/checked_arithmetic.h"

using namespace vantix;
using namespace vantix::model;
using platform::ArithmeticError;

class EmulatorRulesTest : public QObject {
  Q_OBJECT

 private slots:
  // Only type 3 (Tessel III) has module texts, for modules 0 to 3. Types 0, 1 and 2 report "Not
  // Available" for any module. Any type outside the known codes, 32 and -1 included, is "Unknown
  // Emulator". The monitor text is the model text alone, except for type 3, where it always joins
  // model and module with " - ".
  void model_and_module_texts_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("module");
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("module_text");
    QTest::addColumn<QString>("monitor");
    QTest::newRow("Tessel II 8") << 0 << 0 << "Tessel II - 8bit"
                                 << "Not Available"
                                 << "Tessel II - 8bit";
    QTest::newRow("Tessel II 16") << 1 << 0 << "Tessel II - 16bit"
                                  << "Not Available"
                                  << "Tessel II - 16bit";
    // Module 1 would be PXM-16 on a Tessel III, so this row shows that the module byte is read
    // only for type 3.
    QTest::newRow("BR3 ignores its module") << 2 << 1 << "BR3 (Brisa III)"
                                            << "Not Available"
                                            << "BR3 (Brisa III)";
    QTest::newRow("PXM-8") << 3 << 0 << "Tessel III"
                           << "PXM-8 (single 8 bit)"
                           << "Tessel III - PXM-8 (single 8 bit)";
    QTest::newRow("PXM-16") << 3 << 1 << "Tessel III"
                            << "PXM-16 (16 bit)"
                            << "Tessel III - PXM-16 (16 bit)";
    QTest::newRow("PXM-2x8") << 3 << 2 << "Tessel III"
                             << "PXM-2x8 (Dual 8 bit)"
                             << "Tessel III - PXM-2x8 (Dual 8 bit)";
    QTest::newRow("PXM-C") << 3 << 3 << "Tessel III"
                           << "PXM-C (Custom)"
                           << "Tessel III - PXM-C (Custom)";
    // Module 9 has no text, yet the monitor text still joins model and module with " - ", unlike
    // the types without modules.
    QTest::newRow("unknown module") << 3 << 9 << "Tessel III"
                                    << "Not Available"
                                    << "Tessel III - Not Available";
    QTest::newRow("unknown model") << 32 << 0 << "Unknown Emulator"
                                   << "Not Available"
                                   << "Unknown Emulator";
    QTest::newRow("negative code") << -1 << 0 << "Unknown Emulator"
                                   << "Not Available"
                                   << "Unknown Emulator";
  }
  // Each row is checked through three entry points: the free functions taking the type code,
  // monitor_type_text on a record, and identity_texts on a pointer to the same record. This keeps
  // the three from drifting apart.
  void model_and_module_texts() {
    QFETCH(int, type);
    QFETCH(int, module);
    QFETCH(QString, model);
    QFETCH(QString, module_text);
    QFETCH(QString, monitor);
    model::records::TVXemcfg e;
    e.type_code = type;
    // module_option is a byte, so the int column is narrowed; every value in the table fits.
    e.module_option = std::uint8_t(module);
    QCOMPARE(model::model_text(type), model);
    QCOMPARE(model::module_text(type, e.module_option), module_text);
    QCOMPARE(monitor_type_text(e), monitor);
    QCOMPARE(identity_texts(&e).model, model);
    QCOMPARE(identity_texts(&e).module, module_text);
  }

  // A value is shown only inside its limit: capacity and serial number from 1 upwards, silicon id
  // and firmware version from 0 upwards. Below that the text is "Not Available". Capacity is in
  // bytes and is shown in whole KBytes.
  void identity_values_data() {
    QTest::addColumn<int>("capacity");
    QTest::addColumn<int>("silicon");
    QTest::addColumn<int>("serial");
    QTest::addColumn<int>("firmware");
    QTest::addColumn<QStringList>("shown");
    const QString na = "Not Available";
    // What a Tessel II reports: nothing.
    QTest::newRow("cannot report") << -1 << 1 << -1 << -1 << QStringList{na, "1", na, na};
    // 1024 * 1024 bytes divided by 1024 gives the "1024 KBytes" text.
    QTest::newRow("Tessel III") << 1024 * 1024 << 2 << 10001 << 3
                                << QStringList{"1024 KBytes", "2", "10001", "3"};
    // The limits: capacity and serial below 1, silicon id and firmware below 0.
    QTest::newRow("zeros") << 0 << 0 << 0 << 0 << QStringList{na, "0", na, "0"};
    // A capacity of 1 byte passes the limit but rounds down to 0 KBytes, so "0 KBytes" is shown
    // rather than "Not Available".
    QTest::newRow("smallest shown") << 1 << -1 << 1 << -1 << QStringList{"0 KBytes", na, "1", na};
  }
  void identity_values() {
    QFETCH(int, capacity);
    QFETCH(int, silicon);
    QFETCH(int, serial);
    QFETCH(int, firmware);
    QFETCH(QStringList, shown);
    model::records::TVXemcfg e;
    e.capacity = capacity;
    e.silicon_id = silicon;
    e.serial_number = serial;
    e.firmware_version = firmware;
    const IdentityTexts texts = identity_texts(&e);
    QCOMPARE((QStringList{texts.capacity, texts.silicon_id, texts.serial_number, texts.firmware}),
             shown);
  }

  // A null record is the case with no emulator present; all six texts then fall back to "Not
  // Available".
  void no_emulator_is_not_available_everywhere() {
    const IdentityTexts texts = identity_texts(nullptr);
    for (const QString& text : {texts.model, texts.module, texts.capacity, texts.silicon_id,
                                texts.serial_number, texts.firmware})
      QCOMPARE(text, QString("Not Available"));
  }

  // The configured size is in bytes, index is the position in the 14-entry KByte list, and becomes
  // is the size the page keeps. Any size the list cannot show falls back to index 0, which is 4
  // KBytes (4096 bytes). This covers values between entries, zero, negative sizes and sizes that
  // are not whole KBytes.
  void size_list_data() {
    QTest::addColumn<int>("configured");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("becomes");
    QTest::newRow("4 KBytes") << 4096 << 0 << 4096;
    QTest::newRow("64 KBytes") << 65536 << 4 << 65536;
    QTest::newRow("32768 KBytes") << 32768 * 1024 << 13 << 32768 * 1024;
    // 3000 KBytes lies between the 2048 and 4096 entries; it is not snapped to a neighbour but
    // reset to the first entry.
    QTest::newRow("3000 KBytes") << 3000 * 1024 << 0 << 4096;
    QTest::newRow("zero") << 0 << 0 << 4096;
    QTest::newRow("negative") << -4096 << 0 << 4096;
    // Not a whole number of KBytes: the list could not show it.
    QTest::newRow("64 KBytes and a byte") << 65537 << 0 << 4096;
  }
  void size_list() {
    QFETCH(int, configured);
    QFETCH(int, index);
    QFETCH(int, becomes);
    const SizeListChoice choice = size_list_choice(configured);
    QCOMPARE(choice.index, index);
    QCOMPARE(choice.configured_size, becomes);
    // The list entry at the chosen index, read as KBytes and multiplied by 1024, must equal the
    // kept size, which ties the index to the text the list shows.
    QCOMPARE(size_list_entries().at(index).toInt() * 1024, becomes);
  }

  // The list runs in powers of two from 4 to 32768 KBytes, so index i stands for 4 << i KBytes.
  // For example, index 13 is 32768 KBytes, 33554432 bytes.
  void size_list_entries_and_bytes() {
    QCOMPARE(size_list_entries().join(' '),
             QString("4 8 16 32 64 128 256 512 1024 2048 4096 8192 16384 32768"));
    QCOMPARE(size_list_bytes(0), 4096);
    QCOMPARE(size_list_bytes(13), 32768 * 1024);
    // size_list_bytes accepts only indexes 0 to 13; the first index past the list and a negative
    // index raise ArithmeticError instead of reading outside it.
    QVERIFY_THROWS_EXCEPTION(ArithmeticError, size_list_bytes(14));
    QVERIFY_THROWS_EXCEPTION(ArithmeticError, size_list_bytes(-1));
  }

  // The plan splits a transfer of total bytes across count emulators starting at number first.
  // last is first + count - 1, and share is total / count.
  void config_check_plan_data() {
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("last");
    QTest::addColumn<int>("share");
    QTest::newRow("300 KBytes over 2") << 1 << 2 << 300 * 1024 << 2 << 150 * 1024;
    QTest::newRow("one emulator") << 3 << 1 << 4096 << 3 << 4096;
    // 10 bytes over 3 emulators gives a share of 3; the remainder of 1 is dropped.
    QTest::newRow("integer division") << 1 << 3 << 10 << 3 << 3;
    // 255 + 2 - 1 = 256, so emulator number 256 is still allowed as the last one.
    QTest::newRow("up to the last number") << 255 << 2 << 0 << 256 << 0;
  }
  void config_check_plan() {
    QFETCH(int, first);
    QFETCH(int, count);
    QFETCH(int, total);
    QFETCH(int, last);
    QFETCH(int, share);
    const ConfigCheckPlan plan = model::config_check_plan(first, count, total);
    QCOMPARE(plan.first, first);
    QCOMPARE(plan.last, last);
    QCOMPARE(plan.share, share);
  }

  // A project file can hold any numbers; none divides by zero or reads past the records.
  void config_check_plan_rejects_bad_numbers_data() {
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("count");
    // A count of 0 would divide the total by zero; it is rejected before the division.
    QTest::newRow("no emulators") << 1 << 0;
    QTest::newRow("negative count") << 1 << -2;
    QTest::newRow("first 0") << 0 << 1;
    // 200 + 100 - 1 = 299 lies beyond emulator 256.
    QTest::newRow("past 256") << 200 << 100;
    // first + count overflows a 32-bit int here, and the check must catch that rather than wrap to
    // a small number.
    QTest::newRow("overflowing sum") << 256 << 2147483647;
  }
  void config_check_plan_rejects_bad_numbers() {
    QFETCH(int, first);
    QFETCH(int, count);
    QVERIFY_THROWS_EXCEPTION(ArithmeticError, model::config_check_plan(first, count, 1024));
  }

  // presents_a_size is false for 0 and 1 and true from 2 upwards. presented_bytes turns KBytes
  // into bytes with checked multiplication: -10 gives -10240, while 1 << 21 KBytes is 2^31 bytes,
  // one past the int range, and throws.
  void config_check_rules() {
    QVERIFY(!presents_a_size(0));
    QVERIFY(!presents_a_size(1));
    QVERIFY(presents_a_size(2));
    QVERIFY(presents_a_size(3));
    QVERIFY(presents_a_size(32));
    QCOMPARE(presented_bytes(64), 65536);
    QCOMPARE(presented_bytes(-10), -10240);
    QVERIFY_THROWS_EXCEPTION(ArithmeticError, presented_bytes(1 << 21));
    // The messages separate their lines with a bare carriage return. out_of_date_text takes the
    // size in KBytes, while updated_text and too_small_text take bytes and show them divided by
    // 1024.
    QCOMPARE(out_of_date_text(2, 64),
             QString("Current Emulator Configuration is not up to date.\rEmulator #2 is "
                     "configured for a: 64 KByte Device.\rSelect OK to reset Target and update "
                     "Emulator Configuration."));
    QCOMPARE(updated_text(1, 128 * 1024), QString("Emulator #1 Updated to: 128 KBytes."));
    QCOMPARE(too_small_text(2, 150 * 1024),
             QString("Emulator Configuration is smaller than Transfer Size.\rEmulator #2 May "
                     "need to be: 150 KBytes or Higher."));
  }

  // Items 0 to 2 are the three fixed LPT addresses, and they leave the custom text as it was,
  // whatever it holds. Item 3 reads the custom text as hexadecimal and rewrites it as eight
  // upper-case digits, so the field shows what was taken.
  void port_choice_data() {
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("custom");
    QTest::addColumn<int>("address");
    QTest::addColumn<QString>("custom_after");
    QTest::newRow("LPT1") << 0 << "2BC" << 0x378 << "2BC";
    QTest::newRow("LPT2") << 1 << "2BC" << 0x278 << "2BC";
    QTest::newRow("LPT3") << 2 << "" << 0x3BC << "";
    QTest::newRow("custom 2BC") << 3 << "2BC" << 0x2BC << "000002BC";
    // An empty custom text is read as address 0 and then shown as eight zeros.
    QTest::newRow("custom empty") << 3 << "" << 0 << "00000000";
    // A character that is not a hex digit counts as a 0 digit in its place, so "3X8" is 0x308
    // rather than an error.
    QTest::newRow("custom with a letter beyond F") << 3 << "3X8" << 0x308 << "00000308";
  }
  void port_choice() {
    QFETCH(int, item);
    QFETCH(QString, custom);
    QFETCH(int, address);
    QFETCH(QString, custom_after);
    const PortChoice choice = model::port_choice(item, custom);
    QCOMPARE(choice.address, address);
    QCOMPARE(choice.custom_text, custom_after);
  }

  // Only items 0 to 3 exist. A custom text of nine significant digits does not fit 32 bits and is
  // rejected the same way.
  void port_choice_rejects_what_no_item_stands_for() {
    QVERIFY_THROWS_EXCEPTION(ArithmeticError, model::port_choice(4, "378"));
    QVERIFY_THROWS_EXCEPTION(ArithmeticError, model::port_choice(-1, "378"));
    QVERIFY_THROWS_EXCEPTION(ArithmeticError, model::port_choice(3, "123456789"));
  }

  // This is the reverse mapping. The three fixed addresses select their item with an empty custom
  // text. Any other address selects item 3 with the address in upper-case hex, without padding.
  void port_display_data() {
    QTest::addColumn<int>("address");
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("custom");
    QTest::newRow("0x378") << 0x378 << 0 << "";
    QTest::newRow("0x278") << 0x278 << 1 << "";
    QTest::newRow("0x3BC") << 0x3BC << 2 << "";
    QTest::newRow("0x2BC") << 0x2BC << 3 << "2BC";
    // A five-digit address keeps all five digits; nothing is cut to the width of the usual port
    // numbers.
    QTest::newRow("0x12345") << 0x12345 << 3 << "12345";
  }
  void port_display() {
    QFETCH(int, address);
    QFETCH(int, item);
    QFETCH(QString, custom);
    const PortDisplay display = model::port_display(address);
    QCOMPARE(display.item, item);
    QCOMPARE(display.custom_text, custom);
  }

  // The word packs five flags and three two-bit levels. The single-flag rows place them:
  // filter_level in bits 0 to 1, the control filter at 0x008, the ALE delay level in bits 4 to 5,
  // the ALE mode in bits 6 to 7, ALE delay at 0x100, latch at 0x200, fast OE at 0x400 and fast CS
  // at 0x800. Bit 2 is never set.
  void timing_word_data() {
    QTest::addColumn<bool>("filter");
    QTest::addColumn<bool>("latch");
    QTest::addColumn<bool>("ale");
    QTest::addColumn<bool>("oe");
    QTest::addColumn<bool>("cs");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("ale_level");
    QTest::addColumn<int>("filter_level");
    QTest::addColumn<int>("word");
    // 0x200 for latch + 0x100 for ALE delay + 0x040 for mode 1 + 0x008 for the filter = 0x348.
    QTest::newRow("defaults") << true << true << true << false << false << 1 << 0 << 0 << 0x348;
    // All five flags give 0xF08, and three levels at 3 add 0x0C0 + 0x030 + 0x003, reaching 0xFFB.
    QTest::newRow("everything set") << true << true << true << true << true << 3 << 3 << 3 << 0xFFB;
    QTest::newRow("nothing set") << false << false << false << false << false << 0 << 0 << 0
                                 << 0x000;
    QTest::newRow("filter level") << false << false << false << false << false << 0 << 0 << 2
                                  << 0x002;
    QTest::newRow("control filter")
        << true << false << false << false << false << 0 << 0 << 0 << 0x008;
    QTest::newRow("ALE delay level")
        << false << false << false << false << false << 0 << 2 << 0 << 0x020;
    QTest::newRow("ALE mode") << false << false << false << false << false << 2 << 0 << 0 << 0x080;
    QTest::newRow("ALE delay") << false << false << true << false << false << 0 << 0 << 0 << 0x100;
    QTest::newRow("latch byte enables")
        << false << true << false << false << false << 0 << 0 << 0 << 0x200;
    QTest::newRow("fast OE") << false << false << false << true << false << 0 << 0 << 0 << 0x400;
    QTest::newRow("fast CS") << false << false << false << false << true << 0 << 0 << 0 << 0x800;
  }
  void timing_word() {
    QFETCH(bool, filter);
    QFETCH(bool, latch);
    QFETCH(bool, ale);
    QFETCH(bool, oe);
    QFETCH(bool, cs);
    QFETCH(int, mode);
    QFETCH(int, ale_level);
    QFETCH(int, filter_level);
    QFETCH(int, word);
    // The aggregate order is filter, latch, ale, oe, cs, then mode, ALE level and filter level,
    // matching the column order above.
    const TVXtiming t{filter, latch, ale, oe, cs, mode, ale_level, filter_level};
    QCOMPARE(int{TimingWord(t)}, word);
  }

  // Each of the three level fields accepts only 0 to 3, since it has two bits in the word; 4 and
  // -1 throw instead of spilling into neighbouring bits.
  void timing_word_rejects_levels_beyond_3() {
    for (auto bad : {&TVXtiming::ale_mode, &TVXtiming::ale_delay, &TVXtiming::filter_delay}) {
      for (int level : {4, -1}) {
        // Each round starts from a default record, so only the field under test is out of range;
        // the member pointer picks which field that is.
        TVXtiming t;
        t.*bad = level;
        QVERIFY_THROWS_EXCEPTION(ArithmeticError, TimingWord(t));
      }
    }
    // A default-constructed record gives the same word as the "defaults" row, so those are the
    // record's default values.
    QCOMPARE(int{TimingWord(TVXtiming{})}, 0x348);
  }

  // The port is written as exactly eight upper-case hex digits after "/p", following the "/w"
  // switch.
  void self_test_arguments_data() {
    QTest::addColumn<int>("port");
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("LPT1") << 0x378 << QStringList{"/w", "/p00000378"};
    QTest::newRow("custom") << 0x2BC << QStringList{"/w", "/p000002BC"};
    QTest::newRow("upper case") << 0xABCDEF << QStringList{"/w", "/p00ABCDEF"};
    // A negative port is written as its 32-bit two's complement, so -1 becomes FFFFFFFF.
    QTest::newRow("negative") << -1 << QStringList{"/w", "/pFFFFFFFF"};
  }
  void self_test_arguments() {
    QFETCH(int, port);
    QFETCH(QStringList, arguments);
    QCOMPARE(model::self_test_arguments(port), arguments);
  }

  // Each known start error code has its own parenthesised explanation; any other code, such as 7,
  // gets an empty one.
  void run_external_errors_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("explanation");
    QTest::newRow("0") << 0 << "(Out of Memory or corrupt file)";
    QTest::newRow("2") << 2 << "(Application NOT found)";
    QTest::newRow("3") << 3 << "(Path NOT found)";
    QTest::newRow("5") << 5 << "(Sharing error)";
    QTest::newRow("8") << 8 << "(Insufficient Memory)";
    QTest::newRow("10") << 10 << "(Incorrect Windows version)";
    QTest::newRow("11") << 11 << "(Invalid Executable)";
    QTest::newRow("12") << 12 << "(Wrong Operating System)";
    QTest::newRow("13") << 13 << "(Application was designed for DOS 4.0)";
    QTest::newRow("19") << 19 << "(Can not execute a compressed file)";
    QTest::newRow("20") << 20 << "(A required DLL is invalid or corrupt)";
    QTest::newRow("21") << 21 << "(Application requires 32-bit extensions)";
    QTest::newRow("31") << 31 << "(No application associated with file)";
    QTest::newRow("other") << 7 << "";
  }
  // The full message is "Error(code) running: program", a carriage return and the explanation, so
  // an unknown code ends with a bare carriage return.
  void run_external_errors() {
    QFETCH(int, code);
    QFETCH(QString, explanation);
    QCOMPARE(run_external_explanation(code), explanation);
    QCOMPARE(run_external_error(code, "dptest32"),
             "Error(" + QString::number(code) + ") running: dptest32\r" + explanation);
  }
};

// QTEST_GUILESS_MAIN runs the slots under a QCoreApplication, so no window system is needed.
QTEST_GUILESS_MAIN(EmulatorRulesTest)
#include "emulator_rules_test.moc"
