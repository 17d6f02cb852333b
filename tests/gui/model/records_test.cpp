// The shared records: their start-up values, the defaults of missing project keys and
// the storage key names the project and settings readers use.
#include <QTest>

#include "gui/model/records/file_options.h"
#include "gui/model/records/session_record.h"
#include "gui/model/records/startup_values.h"
#include "gui/model/records/storage_keys.h"

using namespace vantix::model::records;

// Each private slot is one test case, and each builds its own records, so no case depends on
// values left behind by another.
class RecordsTest : public QObject {
  Q_OBJECT

 private slots:
  // Covers the records as default-constructed, before apply_startup_values runs. Numbers are zero,
  // text is empty, and the fixed-size arrays already hold all their elements, so element 255 of
  // the 256 emulator entries can be read without growing anything.
  void records_start_zeroed() {
    const TVXPdata session;
    QCOMPARE(session.busy, 0);
    QVERIFY(session.status_text.isEmpty());
    QCOMPARE(session.emulators.size(), std::size_t{256});
    QCOMPARE(session.emulators[255].unit, 0);
    QCOMPARE(session.filter_ranges.size(), std::size_t{8});
    QCOMPARE(session.filter_colours.size(), std::size_t{8});
    const FileOptionRecords files;
    QCOMPARE(files.file_slots.size(), std::size_t{256});
    // kEditorSlot is the last of the 256 slots (slot_numbers checks that it equals kFileSlots -
    // 1), yet its slot field starts at 0 rather than at its own index.
    QCOMPARE(files.file_slots[kEditorSlot].slot, 0);
    QVERIFY(!files.current.full_range);
  }

  // apply_startup_values resets some fields and leaves others alone. The set-up below puts
  // non-start values into both kinds of field, so each check can tell a reset apart from a field
  // that was not touched.
  void startup_values() {
    TVXPdata s;
    s.trigger_address = 0x1234;  // settings of the snapshot are not start-up values
    s.monitor.last_status = 7;
    s.editor_monitor.voltage_refresh_due = 1;
    FileOptionRecords files;
    files.current.saved_size = 99;
    files.modified = true;
    // Both records are passed together because the call also resets the current-file record,
    // clears the modified flag and copies the current record into the template slot.
    apply_startup_values(s, files);

    QCOMPARE(s.busy, 1);
    QCOMPARE(s.emulator_count, 0);
    QCOMPARE(s.port_open, 0);
    QCOMPARE(s.link_closed, 1);
    QCOMPARE(s.reset_access, 0);
    QCOMPARE(s.port_changed, 0);
    QCOMPARE(s.status_text, QString("READY"));
    QCOMPARE(s.port_address, 0x278);
    // The five flags all start at zero, so a single comparison of their sum covers them.
    QCOMPARE(s.eight_bit + s.arbitration_index + s.use_arbitration + s.swap_bytes + s.checksums, 0);
    QCOMPARE(s.verify_after_download, 0);
    QCOMPARE(s.editor_mode, 0);
    QCOMPARE(s.project_transfer_running, 0);
    QCOMPARE(s.nothing_transferred, 1);
    QCOMPARE(s.verify_only, 0);
    QCOMPARE(s.auto_load_last, 1);
    QCOMPARE(s.auto_save, 1);
    QCOMPARE(s.auto_update, 0);
    QCOMPARE(s.auto_release_reset, 1);
    QCOMPARE(s.operation_code, 8);
    QCOMPARE(s.command_state, 255);
    QCOMPARE(s.project_page, 0);
    QCOMPARE(s.file_page, 5);
    QCOMPARE(s.selected_emulator, 1);
    // The monitor sub-records are reset while trigger_address keeps 0x1234. The reset therefore
    // goes field by field and does not replace the whole record.
    QCOMPARE(s.monitor.last_status, 0);
    QCOMPARE(s.editor_monitor.voltage_refresh_due, 0);
    QCOMPARE(s.trigger_address, 0x1234);

    const TVXfileopt& c = files.current;
    QCOMPARE(c.file_type, 0);
    QCOMPARE(c.first_emulator, 1);
    QCOMPARE(c.emulator_count, 1);
    QCOMPARE(c.destination_offset, 0);
    QCOMPARE(c.source_start, 0);
    QCOMPARE(c.source_end, 0);
    QCOMPARE(c.fill_value, 0);
    QCOMPARE(c.transfer_total, 131072);
    QCOMPARE(c.hex_offset, 0);
    QCOMPARE(c.converted_size, 131072);
    QCOMPARE(c.hex_fill, 255);
    QVERIFY(!c.use_fill && !c.use_transfer_total && !c.use_range && !c.use_forced_size);
    QCOMPARE(c.forced_size, 131072);
    // saved_size is 0 here, but stored_defaults gives 131072. The start-up record and the defaults
    // for missing project keys differ in this field.
    QCOMPARE(c.saved_size, 0);
    QVERIFY(!files.modified);
    // The template slot starts as a copy of the current-file record.
    QCOMPARE(files.file_slots[kTemplateSlot].forced_size, 131072);
    QCOMPARE(files.file_slots[kTemplateSlot].hex_fill, 255);
    // Slot 1 is not seeded from the current record, so its forced_size stays at the zero it was
    // constructed with.
    QCOMPARE(files.file_slots[1].forced_size, 0);
  }

  // The defaults used where a project section lacks keys differ from the start-up record:
  // saved_size is 131072 and not 0, and full_range and active are set.
  void stored_defaults() {
    const TVXfileopt d = vantix::model::records::stored_defaults();
    QCOMPARE(d.first_emulator, 1);
    QCOMPARE(d.emulator_count, 1);
    QCOMPARE(d.destination_offset, 0);
    QCOMPARE(d.file_type, 0);
    QCOMPARE(d.converted_size, 131072);
    QCOMPARE(d.forced_size, 131072);
    QCOMPARE(d.transfer_total, 131072);
    QCOMPARE(d.saved_size, 131072);
    QCOMPARE(d.hex_fill, 255);
    QCOMPARE(d.fill_value, 0);
    QVERIFY(!d.use_fill && !d.use_transfer_total && !d.use_range && !d.use_forced_size);
    QVERIFY(d.full_range);
    QVERIFY(d.active);
    QCOMPARE(d.slot, 0);
  }

  // Layout of the slot numbers: the template is slot 0, the range from kFirstFileSlot to
  // kLastFileSlot inclusive holds 253 slots, 254 is reserved and the editor takes the last index.
  void slot_numbers() {
    QCOMPARE(kTemplateSlot, 0);
    QCOMPARE(kLastFileSlot - kFirstFileSlot + 1, 253);
    QCOMPARE(kReservedSlot, 254);
    QCOMPARE(kEditorSlot, kFileSlots - 1);
  }

  // Numbered keys put the bare decimal number into a fixed pattern with no padding, so 12 gives
  // EM12RADD. kNewFileTemplateSection gives the FILE255 section, and a history key is the number
  // alone.
  void numbered_keys() {
    using namespace vantix::model::records::keys;
    QCOMPARE(file_key(0), QString("FILE0"));
    QCOMPARE(file_key(kNewFileTemplateSection), QString("FILE255"));
    QCOMPARE(emulator_size_key(3), QString("EM3"));
    QCOMPARE(emulator_rom_address_key(12), QString("EM12RADD"));
    QCOMPARE(filter_start_key(1), QString("F1START"));
    QCOMPARE(filter_end_key(4), QString("F4END"));
    QCOMPARE(filter_background_key(2), QString("F2BGCOLOR"));
    QCOMPARE(filter_font_key(3), QString("F3FONTCOLOR"));
    QCOMPARE(filter_enable_key(4), QString("F4ENABLE"));
    QCOMPARE(history_key(9), QString("9"));
  }

  // Each write order is compared as one space-joined string, so a key that is reordered, missing
  // or extra fails the same check.
  void file_section_write_order() {
    using namespace vantix::model::records::keys;
    QStringList order;
    for (const char* key : kFileOptionWriteOrder) order << key;
    QCOMPARE(order.join(' '), QString("FIRSTUNIT EMULATORS LOADOFFSET SSTART SEND PREFILL SSIZE "
                                      "FILETYPE HEXOFFSET CSIZE HEXFILL USEPREFILL USESSIZE "
                                      "USERANGE USEFORCEDSIZE FORCEDSIZE TSAVESIZE "
                                      "ALWAYSFULLSIZE ACTIVE"));
    QStringList timing;
    for (const char* key : kTimingWriteOrder) timing << key;
    QCOMPARE(timing.join(' '), QString("CK_SDfilter CK_HLalso CK_ALEfilter CK_FastOE CK_FastCS "
                                       "RG_ALE ALEdelay CSFdelay"));
  }
};

// QTEST_MAIN builds the application object that Qt's test library picks for the linked modules,
// whereas QTEST_GUILESS_MAIN always uses a QCoreApplication.
QTEST_MAIN(RecordsTest)
#include "records_test.moc"
