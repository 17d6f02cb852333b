// The project file without windows: FILES entries and slots, the file limit, the option
// keys and their defaults, the emulators, advanced and snapshot sections, the round trip,
// a Windows-written twin, and bad input of every kind.
#include <QRandomGenerator>
#include <QTest>

#include "gui/model/documents/file_slots.h"
#include "gui/model/documents/project_document.h"
#include "gui/model/documents/project_name.h"
#include "gui/model/records/startup_values.h"
#include "gui/model/records/storage_keys.h"
#include "gui/model/records/stored_address.h"

using namespace vantix;
using model::ProjectContents;
using platform::IniFile;

namespace {

// A project read into fresh start-up records.
struct Loaded {
  // These are the outputs of read_project: session and file records filled from the file, timing
  // settings, and the list of file entries with the flags the read found.
  model::records::TVXPdata session;
  model::records::FileOptionRecords files;
  model::TimingSettings timing;
  ProjectContents contents;

  // Returns the paths of the file entries in read order.
  QStringList paths() const {
    QStringList list;
    for (const model::ProjectFileEntry& entry : contents.files) list << entry.path;
    return list;
  }
  // Returns the slot numbers given to the file entries, in read order.
  QList<int> slots_taken() const {
    QList<int> list;
    for (const model::ProjectFileEntry& entry : contents.files) list << entry.slot;
    return list;
  }
  // The project written into an empty file.
  QByteArray saved() const {
    // Writes the loaded records into a fresh IniFile, so comparing two saved() results checks the
    // records and not leftovers of the text that was read.
    IniFile out;
    model::write_project(out, contents.files, files, session, timing.in_force);
    return out.to_bytes();
  }
};

// The records first get the start-up values, then the optional hook may change them, and only then
// is the text read. The hook therefore sets the state a project is loaded over.
std::unique_ptr<Loaded> load(QByteArrayView text,
                             const std::function<void(Loaded&)>& before = nullptr) {
  auto loaded = std::make_unique<Loaded>();
  model::records::apply_startup_values(loaded->session, loaded->files);
  if (before) before(*loaded);
  loaded->contents =
      model::read_project(IniFile::parse(text), loaded->session, loaded->files, loaded->timing);
  return loaded;
}

// Builds a FILES section with entries FILE0 to FILE<n-1>, named f0.bin, f1.bin and so on, one per
// line.
QByteArray files_section(int entries) {
  QByteArray text = "[FILES]\n";
  for (int n = 0; n < entries; ++n)
    text += "FILE" + QByteArray::number(n) + "=f" + QByteArray::number(n) + ".bin\n";
  return text;
}

// Every option key set to something other than its default.
const QByteArray kRichProject =
    "[FILES]\nFILE0=/data/boot loader.hex\nFILE1=/data/Prüfstand/äpfel.bin\nFILE2={Empty}\n"
    "FILE3=/data/third.bin\n"
    "[FILE0]\nFIRSTUNIT=2\nEMULATORS=2\nLOADOFFSET=4096\nSSTART=16\nSEND=4095\nPREFILL=165\n"
    "SSIZE=8192\nFILETYPE=1\nHEXOFFSET=-256\nCSIZE=65536\nHEXFILL=0\nUSEPREFILL=1\n"
    "USESSIZE=1\nUSERANGE=1\nUSEFORCEDSIZE=1\nFORCEDSIZE=262144\nTSAVESIZE=1024\n"
    "ALWAYSFULLSIZE=0\nACTIVE=0\n"
    "[FILE1]\nFIRSTUNIT=3\nACTIVE=1\n"
    "[FILE3]\nLOADOFFSET=77\n"
    "[EDITOR]\nFIRSTUNIT=4\nCSIZE=32768\n"
    "[EMULATORS]\nECOUNT=3\nEM0=65536\nEM0RADD=F0000\nEM1=8192\nEM1RADD=0\nEM2=1048576\n"
    "EM2RADD=80000000\n"
    "[ADVANCED]\nEIGHTBIT=1\nARBINDEX=2\nUSEARB=1\nSWAPBYTES=1\nCHECKSUMS=1\n"
    "[SNAPSHOT]\nROMADD=-2147483648\nTRIGADD=1234\nUSEFILTERS=1\nF1START=1\nF1END=2\n"
    "F1BGCOLOR=255\nF1FONTCOLOR=65280\nF1ENABLE=1\nF4START=-5\nF4END=2147483647\n"
    "F4ENABLE=1\n"
    "[CSUSER]\nCK_SDfilter=0\nCK_HLalso=0\nCK_ALEfilter=0\nCK_FastOE=1\nCK_FastCS=1\n"
    "RG_ALE=3\nALEdelay=2\nCSFdelay=1\n";

// Values of every key of every section, in a form QCOMPARE can show.
QStringList key_values(const QByteArray& text) {
  // Section and key names are upper-cased and the lines sorted, so two files compare equal when
  // they hold the same values, whatever the case and order of their names.
  const IniFile ini = IniFile::parse(text);
  QStringList lines;
  for (const QString& section : ini.sections())
    for (const QString& key : ini.keys(section))
      lines << section.toUpper() + "/" + key.toUpper() + "=" + ini.read_string(section, key);
  lines.sort();
  return lines;
}

// The rich project on a rack of three emulators (ECOUNT is the number detected).
std::unique_ptr<Loaded> load_rich(QByteArrayView text = kRichProject) {
  // The hook runs before the read, so the emulator count is in place when the EMULATORS section is
  // taken.
  return load(text, [](Loaded& l) { l.session.emulator_count = 3; });
}

}  // namespace

class ProjectFileTest : public QObject {
  Q_OBJECT

 private slots:
  // Entries are read by index from FILE0 up to the number of keys in the section minus one, so a
  // gap hides the entry past it. Slots are handed out from 1 in read order, and "{Empty}" entries
  // take none.
  void files_entries_take_slots_in_order_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("paths");
    QTest::addColumn<QList<int>>("taken");
    QTest::newRow("three keys read as FILE0..FILE2")
        << QByteArray("[FILES]\nFILE0=a.bin\nFILE1=b.hex\nFILE3=c.bin\n")
        << QStringList{"a.bin", "b.hex"} << QList<int>{1, 2};
    QTest::newRow("{Empty} takes no slot")
        << QByteArray("[FILES]\nFILE0={Empty}\nFILE1=b.bin\nFILE2={Empty}\nFILE3=d.bin\n")
        << QStringList{"b.bin", "d.bin"} << QList<int>{1, 2};
    QTest::newRow("{Empty} compares exactly")
        << QByteArray("[FILES]\nFILE0={EMPTY}\n") << QStringList{"{EMPTY}"} << QList<int>{1};
    QTest::newRow("no FILES section")
        << QByteArray("[EDITOR]\nFIRSTUNIT=2\n") << QStringList{} << QList<int>{};
    // Of two FILES sections only the first is read; the keys of the second neither add to it nor
    // replace it.
    QTest::newRow("section repeated: the first counts")
        << QByteArray("[FILES]\nFILE0=a.bin\n[FILES]\nFILE0=z.bin\nFILE1=y.bin\n")
        << QStringList{"a.bin"} << QList<int>{1};
    // Section and key names match in any case, and the path keeps its spaces and non-ASCII letters
    // unchanged.
    QTest::newRow("spaces and letters beyond ASCII")
        << QByteArray("[Files]\nfile0=/home/me/my images/Prüfung ä ß.bin\n")
        << QStringList{"/home/me/my images/Prüfung ä ß.bin"} << QList<int>{1};
    // Paths are taken as plain text; nothing in the read treats characters such as ; or $( as
    // special.
    QTest::newRow("a path that starts like a command stays a name")
        << QByteArray("[FILES]\nFILE0=; rm -rf ~\nFILE1=$(reboot).bin\n")
        << QStringList{"; rm -rf ~", "$(reboot).bin"} << QList<int>{1, 2};
  }
  void files_entries_take_slots_in_order() {
    QFETCH(QByteArray, text);
    QFETCH(QStringList, paths);
    QFETCH(QList<int>, taken);
    const auto loaded = load(text);
    QCOMPARE(loaded->paths(), paths);
    QCOMPARE(loaded->slots_taken(), taken);
    QCOMPARE(loaded->contents.file_limit_reached, false);
    // The current-file record is the last file's; every other slot is still free.
    const int last = taken.isEmpty() ? 0 : taken.back();
    QCOMPARE(loaded->files.current.slot, last);
    QCOMPARE(loaded->session.current_slot, last);
    // The slot after the last file keeps slot number 0, marking it free, while the editor slot
    // carries its own number.
    QCOMPARE(loaded->files.file_slots[last + 1].slot, 0);
    QCOMPARE(loaded->files.file_slots[model::records::kEditorSlot].slot,
             model::records::kEditorSlot);
  }

  void a_file_without_keys_is_an_empty_project() {
    const auto loaded = load("");
    // A file with no keys at all sets no_file_entries. The editor slot then holds the start-up
    // converted size of 131072 bytes, and timing stays at its defaults.
    QVERIFY(loaded->contents.no_file_entries);
    QVERIFY(loaded->contents.files.empty());
    QCOMPARE(loaded->files.file_slots[model::records::kEditorSlot].converted_size, 131072);
    QCOMPARE(loaded->timing.in_force, model::TVXtiming{});
  }

  // At most 253 files are read; a 254th entry is dropped and sets file_limit_reached.
  void the_file_limit_data() {
    QTest::addColumn<int>("entries");
    QTest::addColumn<int>("files");
    QTest::addColumn<bool>("limit");
    QTest::newRow("253 entries") << 253 << 253 << false;
    QTest::newRow("254 entries") << 254 << 253 << true;
    QTest::newRow("300 entries") << 300 << 253 << true;
  }
  void the_file_limit() {
    QFETCH(int, entries);
    QFETCH(int, files);
    QFETCH(bool, limit);
    auto loaded = load(files_section(entries));
    QCOMPARE(int(loaded->contents.files.size()), files);
    QCOMPARE(loaded->contents.file_limit_reached, limit);
    // The last file read is entry 252, named f252.bin, in slot 253.
    QCOMPARE(loaded->contents.files.back().slot, files);
    QCOMPARE(loaded->contents.files.back().path, QString("f%1.bin").arg(files - 1));
    // Slot 254 is never handed out.
    QCOMPARE(model::FindFreeSlot(loaded->files).has_value(), files < 253);
    QCOMPARE(loaded->files.file_slots[model::records::kReservedSlot].slot, 0);
  }

  // reset_file_slots copies the current record into the slots as a template and marks them free
  // with slot number 0, except the editor slot. FindFreeSlot then takes the lowest free slot and
  // stamps its number, keeping the template's other fields.
  void a_free_slot_is_a_copy_of_the_template() {
    model::records::FileOptionRecords files;
    files.current = model::records::stored_defaults();
    files.current.hex_fill = 7;
    files.current.slot = 42;
    model::reset_file_slots(files);
    QCOMPARE(files.file_slots[0].slot, 0);
    QCOMPARE(files.file_slots[model::records::kEditorSlot].slot, model::records::kEditorSlot);
    files.file_slots[1].slot = 1;  // taken
    QCOMPARE(model::FindFreeSlot(files), std::optional<int>(2));
    QCOMPARE(files.file_slots[2].slot, 2);
    QCOMPARE(files.file_slots[2].hex_fill, 7);
  }

  // FILE0's section fills slot 1, the first file's slot. Each key maps to one record field, for
  // example SSIZE to transfer_total and CSIZE to converted_size.
  void option_keys_and_their_defaults() {
    const auto loaded = load(kRichProject);
    const model::records::TVXfileopt& first = loaded->files.file_slots[1];
    QCOMPARE(first.first_emulator, 2);
    QCOMPARE(first.emulator_count, 2);
    QCOMPARE(first.destination_offset, 4096);
    QCOMPARE(first.source_start, 16);
    QCOMPARE(first.source_end, 4095);
    QCOMPARE(first.fill_value, 165);
    QCOMPARE(first.transfer_total, 8192);
    QCOMPARE(int{first.file_type}, 1);
    QCOMPARE(first.hex_offset, -256);
    QCOMPARE(first.converted_size, 65536);
    QCOMPARE(first.hex_fill, 0);
    QVERIFY(first.use_fill && first.use_transfer_total && first.use_range && first.use_forced_size);
    QCOMPARE(first.forced_size, 262144);
    QCOMPARE(first.saved_size, 1024);
    QVERIFY(!first.full_range);
    QVERIFY(!first.active);
    // The entry's checked flag follows ACTIVE=0, and its hex flag follows FILETYPE=1.
    QCOMPARE(loaded->contents.files[0].checked, false);
    QCOMPARE(loaded->contents.files[0].hex, true);

    // FILE3 is the third file: its options, the rest defaults.
    const model::records::TVXfileopt& third = loaded->files.file_slots[3];
    QCOMPARE(third.destination_offset, 77);
    model::records::TVXfileopt expected = model::records::stored_defaults();
    expected.destination_offset = 77;
    expected.slot = 3;
    QCOMPARE(third.first_emulator, expected.first_emulator);
    QCOMPARE(third.converted_size, expected.converted_size);
    QCOMPARE(third.saved_size, expected.saved_size);
    QCOMPARE(third.hex_fill, 255);
    QVERIFY(third.full_range && third.active);

    // The EDITOR section fills the editor slot in the same way.
    QCOMPARE(loaded->files.file_slots[model::records::kEditorSlot].first_emulator, 4);
    QCOMPARE(loaded->files.file_slots[model::records::kEditorSlot].converted_size, 32768);
  }

  // FILETYPE and EIGHTBIT are byte fields. A value from 0 to 255 is kept; anything outside that
  // range or not a number leaves 0.
  void numbers_the_records_cannot_hold_data() {
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<int>("file_type");
    QTest::addColumn<int>("eight_bit");
    QTest::newRow("in range") << QByteArray("1") << 1 << 1;
    QTest::newRow("255") << QByteArray("255") << 255 << 255;
    QTest::newRow("256") << QByteArray("256") << 0 << 0;
    QTest::newRow("negative") << QByteArray("-1") << 0 << 0;
    QTest::newRow("beyond 32 bits") << QByteArray("99999999999") << 0 << 0;
    QTest::newRow("not a number") << QByteArray("one") << 0 << 0;
  }
  void numbers_the_records_cannot_hold() {
    QFETCH(QByteArray, value);
    QFETCH(int, file_type);
    QFETCH(int, eight_bit);
    const auto loaded = load("[FILES]\nFILE0=a.bin\n[FILE0]\nFILETYPE=" + value +
                             "\nCSIZE=" + value + "\n[ADVANCED]\nEIGHTBIT=" + value + "\n");
    QCOMPARE(int{loaded->files.file_slots[1].file_type}, file_type);
    QCOMPARE(int{loaded->session.eight_bit}, eight_bit);
  }

  // The hook sets emulator sizes and a ROM address text before the load, so each row shows what
  // the EMULATORS section replaces and what it leaves. With ECOUNT missing, 0, negative or 255,
  // emulator 2 keeps 32 KBytes and "ABC". Emulator 1 ends at 4096 bytes in every row except the
  // one that gives it a listed size.
  void emulators_data() {
    QTest::addColumn<QByteArray>("section");
    QTest::addColumn<int>("first_size");
    QTest::addColumn<int>("second_size");
    QTest::addColumn<QString>("second_rom");
    // Before the load: emulator 2 has 32 KBytes, ROM address "ABC".
    QTest::newRow("missing section") << QByteArray() << 4096 << 32768 << "ABC";
    QTest::newRow("ECOUNT 0") << QByteArray("[EMULATORS]\nECOUNT=0\nEM1=8192\n") << 4096 << 32768
                              << "ABC";
    QTest::newRow("ECOUNT negative")
        << QByteArray("[EMULATORS]\nECOUNT=-3\nEM1=8192\n") << 4096 << 32768 << "ABC";
    QTest::newRow("ECOUNT 255") << QByteArray("[EMULATORS]\nECOUNT=255\nEM0=8192\n") << 4096
                                << 32768 << "ABC";
    QTest::newRow("two emulators")
        << QByteArray("[EMULATORS]\nECOUNT=2\nEM0=65536\nEM0RADD=F000\nEM1=8192\nEM1RADD=10\n")
        << 65536 << 8192 << "10";
    // EM0=1024000 is 1000 KBytes, which the size list does not hold, so emulator 1 gets 4096.
    // Emulator 2's missing keys leave size 0 and ROM address "0".
    QTest::newRow("missing keys of a counted emulator")
        << QByteArray("[EMULATORS]\nECOUNT=2\nEM0=1024000\n") << 4096 << 0 << "0";
    // 5000 bytes is not a listed size and becomes 4096, while the second emulator keeps 2048 as
    // read.
    QTest::newRow("a size the list does not offer")
        << QByteArray("[EMULATORS]\nECOUNT=2\nEM0=5000\nEM1=2048\n") << 4096 << 2048 << "0";
  }
  void emulators() {
    QFETCH(QByteArray, section);
    QFETCH(int, first_size);
    QFETCH(int, second_size);
    QFETCH(QString, second_rom);
    const auto loaded = load(section, [](Loaded& l) {
      l.session.emulators[0].configured_size = 16384;
      l.session.emulators[1].configured_size = 32768;
      l.session.emulators[1].rom_address_text = "ABC";
    });
    QCOMPARE(loaded->session.emulators[0].configured_size, first_size);
    QCOMPARE(loaded->session.emulators[1].configured_size, second_size);
    QCOMPARE(loaded->session.emulators[1].rom_address_text, second_rom);
  }

  // SNAPSHOT keys fill flat arrays by filter number f. F<f>START and F<f>END go to
  // filter_ranges[2f-2] and [2f-1], and F<f>BGCOLOR and F<f>FONTCOLOR go to filter_colours[2f-2]
  // and [2f-1].
  void snapshot_and_timing() {
    const auto loaded = load(kRichProject);
    const model::records::TVXPdata& pd = loaded->session;
    // ROMADD=-2147483648 is a 32-bit value with bit 31 set, and it is read as the unsigned
    // 0x80000000.
    QCOMPARE(pd.rom_address, std::int64_t{0x80000000});  // the unsigned 32-bit address
    QCOMPARE(pd.trigger_address, std::int64_t{1234});
    QCOMPARE(int{pd.use_filters}, 1);
    QCOMPARE(pd.filter_ranges[0], std::int64_t{1});
    // F4START=-5 lands at index 6 and reads as the unsigned 32-bit 0xFFFFFFFB.
    QCOMPARE(pd.filter_ranges[6], std::int64_t{0xFFFFFFFB});
    QCOMPARE(pd.filter_ranges[7], std::int64_t{2147483647});
    QCOMPARE(pd.filter_colours[0], 255);
    QCOMPARE(pd.filter_colours[1], 65280);
    // Filters 2 and 3 take their default colours.
    QCOMPARE(pd.filter_colours[2], 0x80FFFF);
    QCOMPARE(pd.filter_colours[4], 0x80FF80);
    QCOMPARE(pd.filter_colours[6], 0xFFFF80);
    QCOMPARE(pd.filter_colours[3], 0);
    QCOMPARE(pd.filter_enables, (std::array<std::uint8_t, 4>{1, 0, 0, 1}));
    QCOMPARE(int{pd.arbitration_index}, 2);
    QCOMPARE(int{pd.use_arbitration}, 1);
    QCOMPARE(int{pd.swap_bytes}, 1);
    QCOMPARE(int{pd.checksums}, 1);

    // The CSUSER keys, in their file order, give filter, latch, ALE, fast OE and fast CS, then
    // RG_ALE as the ALE mode, ALEdelay and CSFdelay. After a load the pending settings equal those
    // in force.
    const model::TVXtiming expected{false, false, false, true, true, 3, 2, 1};
    QCOMPARE(loaded->timing.in_force, expected);
    QCOMPARE(loaded->timing.pending, expected);

    // An empty SNAPSHOT section gives filter 1 its default background colour, and no CSUSER
    // section leaves the default timing.
    const auto empty = load("[SNAPSHOT]\n");
    QCOMPARE(empty->session.filter_colours[0], 0x8080FF);
    QCOMPARE(empty->timing.in_force, model::TVXtiming{});
  }

  // Addresses at the top of memory: 32-bit ones in the 32-bit form older readers know,
  // wider ones in full.
  void addresses_keep_their_value_data() {
    QTest::addColumn<qint64>("address");
    QTest::addColumn<QString>("stored");
    QTest::newRow("low") << qint64{0x8000} << "32768";
    QTest::newRow("highest positive 32-bit") << qint64{0x7FFFFFFF} << "2147483647";
    QTest::newRow("lowest with bit 31") << qint64{0x80000000} << "-2147483648";
    QTest::newRow("boot ROM") << qint64{0xFFF00000} << "-1048576";
    QTest::newRow("top of 32 bits") << qint64{0xFFFFFFFF} << "-1";
    QTest::newRow("just beyond 32 bits") << qint64{0x1'0000'0010} << "4294967312";
    QTest::newRow("64-bit pattern") << qint64{-1} << "18446744073709551615";
  }
  void addresses_keep_their_value() {
    QFETCH(qint64, address);
    QFETCH(QString, stored);
    QCOMPARE(model::records::stored_address_text(address), stored);
    // The second argument is what read_stored_address returns when the text holds no address; 7 is
    // never expected here.
    QCOMPARE(model::records::read_stored_address(stored, 7), address);
    auto loaded = load("");
    loaded->session.rom_address = address;
    loaded->session.trigger_address = address;
    loaded->session.filter_ranges[5] = address;
    const QByteArray saved = loaded->saved();
    const IniFile file = IniFile::parse(saved);
    // filter_ranges[5] is the end of filter 3, stored as F3END.
    for (const char* key : {"ROMADD", "TRIGADD", "F3END"})
      QCOMPARE(file.read_string(u"SNAPSHOT", QString::fromLatin1(key)), stored);
    const auto reloaded = load(saved);
    QCOMPARE(reloaded->session.rom_address, address);
    QCOMPARE(reloaded->session.trigger_address, address);
    QCOMPARE(reloaded->session.filter_ranges[5], address);
  }

  // Negative texts down to -2147483648 are read as unsigned 32-bit addresses. Digits are read up
  // to the first other character, and a plus sign is accepted.
  void stored_address_texts_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("address");
    QTest::newRow("negative 32-bit") << "-4096" << qint64{0xFFFFF000};
    QTest::newRow("unsigned 32-bit") << "4293918720" << qint64{0xFFF00000};
    QTest::newRow("lowest 32-bit") << "-2147483648" << qint64{0x80000000};
    QTest::newRow("trailing text") << "16abc" << qint64{16};
    QTest::newRow("plus sign") << "+16" << qint64{16};
    // A text without a digit, below the 32-bit range or beyond 64 bits gives the fallback, -7
    // here.
    QTest::newRow("no digit") << "x" << qint64{-7};
    QTest::newRow("empty") << "" << qint64{-7};
    QTest::newRow("below the 32-bit range") << "-2147483649" << qint64{-7};
    QTest::newRow("beyond 64 bits") << "18446744073709551616" << qint64{-7};
  }
  void stored_address_texts() {
    QFETCH(QString, text);
    QFETCH(qint64, address);
    QCOMPARE(model::records::read_stored_address(text, -7), address);
  }

  // A first save, a reload and a second save give byte-identical files, so reading and writing
  // lose nothing.
  void round_trip_gives_the_same_file() {
    const auto first = load_rich();
    const QByteArray saved = first->saved();
    const auto second = load_rich(saved);
    const QByteArray saved_again = second->saved();
    QCOMPARE(key_values(saved_again), key_values(saved));
    QCOMPARE(saved_again, saved);
    QCOMPARE(second->paths(), first->paths());

    // What was read is what was written (the removed entry aside).
    QStringList expected = key_values(kRichProject);
    expected.removeAll("FILES/FILE2={Empty}");
    expected.removeAll("FILES/FILE3=/data/third.bin");
    expected << "FILES/FILE2=/data/third.bin";
    const QStringList written = key_values(saved);
    for (const QString& line : expected)
      if (!line.startsWith("FILE3/")) QVERIFY2(written.contains(line), qPrintable(line));
  }

  // FILE and EDITOR sections follow kFileOptionWriteOrder, whose last key, ACTIVE, only file
  // sections have. SNAPSHOT writes ROMADD, TRIGADD and USEFILTERS, then five keys per filter.
  void keys_are_written_in_their_order() {
    const QByteArray saved = load_rich()->saved();
    const IniFile ini = IniFile::parse(saved);
    QStringList file_order;
    for (const char* key : model::records::keys::kFileOptionWriteOrder) file_order << key;
    QCOMPARE(ini.keys(u"FILE0"), file_order);
    file_order.removeLast();  // no ACTIVE in EDITOR
    QCOMPARE(ini.keys(u"EDITOR"), file_order);
    QStringList snapshot{"ROMADD", "TRIGADD", "USEFILTERS"};
    for (int f = 1; f <= 4; ++f)
      for (const char* part : {"START", "END", "BGCOLOR", "FONTCOLOR", "ENABLE"})
        snapshot << QString("F%1%2").arg(f).arg(part);
    QCOMPARE(ini.keys(u"SNAPSHOT"), snapshot);
    QCOMPARE(ini.keys(u"CSUSER"),
             QStringList({"CK_SDfilter", "CK_HLalso", "CK_ALEfilter", "CK_FastOE", "CK_FastCS",
                          "RG_ALE", "ALEdelay", "CSFdelay"}));
    QCOMPARE(ini.keys(u"ADVANCED"),
             QStringList({"EIGHTBIT", "ARBINDEX", "USEARB", "SWAPBYTES", "CHECKSUMS"}));
    // With three emulators, ECOUNT is followed by a size key and a ROM address key per emulator.
    QCOMPARE(ini.keys(u"EMULATORS"),
             QStringList({"ECOUNT", "EM0", "EM0RADD", "EM1", "EM1RADD", "EM2", "EM2RADD"}));
  }

  // As a Windows installation writes it: CR LF line ends, names in other cases.
  void a_windows_written_twin_loads_the_same() {
    // Lower-case and mixed-case names and CR LF line ends must load to the same records, which
    // identical saves show.
    QByteArray twin = kRichProject;
    twin.replace("[FILES]", "[files]").replace("FIRSTUNIT", "FirstUnit");
    twin.replace("[CSUSER]", "[csuser]").replace("ECOUNT", "ecount").replace("\n", "\r\n");
    const auto lf = load(kRichProject);
    const auto crlf = load(twin);
    QCOMPARE(crlf->paths(), lf->paths());
    QCOMPARE(crlf->saved(), lf->saved());
    QCOMPARE(crlf->timing.in_force, lf->timing.in_force);
    // Saving over the twin keeps its line ends.
    IniFile over = IniFile::parse(twin);
    model::write_project(over, crlf->contents.files, crlf->files, crlf->session,
                         crlf->timing.in_force);
    // After each CR LF pair is removed, no bare LF may remain, so every line written over the twin
    // ends in CR LF.
    QVERIFY(!over.to_bytes().replace("\r\n", "").contains('\n'));
  }

  void bad_input_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("files");
    // A fixed seed makes the 64 KBytes of random bytes the same on every run.
    QByteArray binary(64 * 1024, '\0');
    QRandomGenerator generator(7);
    for (char& byte : binary) byte = char(generator.bounded(256));
    QByteArray large = files_section(3);
    while (large.size() < 4 * 1024 * 1024) large += "; padding comment line of a large file\n";
    large += "[FILE1]\nFIRSTUNIT=9\n";
    QTest::newRow("empty") << QByteArray() << 0;
    QTest::newRow("binary") << binary << 0;
    // The reader recovers after the binary junk and finds the three files of the rich project
    // behind it.
    QTest::newRow("binary with a project inside") << binary + "\n" + kRichProject << 3;
    QTest::newRow("several megabytes") << large << 3;
    QTest::newRow("absurd numbers")
        << QByteArray(
               "[FILES]\nFILE0=a\n[FILE0]\nCSIZE=2147483648\nSSIZE=-2147483649\n"
               "FIRSTUNIT=1e9\n[EMULATORS]\nECOUNT=99999999999999\n"
               "[SNAPSHOT]\nROMADD=123456789012\n[CSUSER]\nRG_ALE=-7\n")
        << 1;
    QTest::newRow("negative counts")
        << QByteArray("[FILES]\nFILE0=a\n[EMULATORS]\nECOUNT=-1\nEM0=4096\n") << 1;
    // Only the first copy of each section counts, so the doubled rich project still has three
    // files.
    QTest::newRow("sections repeated twice") << kRichProject + kRichProject << 3;
    // A key before any section, an unclosed section header, a line with no key and a key with no
    // value are all skipped. Only FILE0=a in the real FILES section is read.
    QTest::newRow("lines without a section or a value")
        << QByteArray("FILE0=x\n[FILES\n=y\n[FILES]\nFILE0\nFILE0=a\n") << 1;
  }
  void bad_input() {
    QFETCH(QByteArray, text);
    QFETCH(int, files);
    const auto loaded = load(text);
    QCOMPARE(int(loaded->contents.files.size()), files);

    // Saving over it writes a file that reads back to the same project, with every
    // section present.
    IniFile over = IniFile::parse(text);
    model::write_project(over, loaded->contents.files, loaded->files, loaded->session,
                         loaded->timing.in_force);
    const QByteArray saved = over.to_bytes();
    const auto reloaded = load(saved);
    QCOMPARE(reloaded->paths(), loaded->paths());
    QCOMPARE(reloaded->saved(), loaded->saved());
    const IniFile check = IniFile::parse(saved);
    for (const char* section : {"EDITOR", "EMULATORS", "ADVANCED", "SNAPSHOT", "CSUSER"})
      QVERIFY2(check.has_section(QString::fromLatin1(section)), section);
    QCOMPARE(check.keys(u"FILES").size(), files);
  }

  // Values outside the int range fall back to the default, which is 131072 bytes for both sizes.
  void absurd_numbers_take_their_defaults() {
    const auto loaded = load(
        "[FILES]\nFILE0=a\n[FILE0]\nCSIZE=2147483648\nSSIZE=-2147483649\nFIRSTUNIT=1e9\n"
        "[SNAPSHOT]\nROMADD=123456789012\nTRIGADD=99999999999999999999\n");
    const model::records::TVXfileopt& file = loaded->files.file_slots[1];
    QCOMPARE(file.converted_size, 131072);
    QCOMPARE(file.transfer_total, 131072);
    QCOMPARE(file.first_emulator, 1);  // "1e9": the leading digits
    // An address wider than 32 bits is read in full; one beyond 64 bits is none.
    QCOMPARE(loaded->session.rom_address, std::int64_t{123456789012});
    QCOMPARE(loaded->session.trigger_address, std::int64_t{0});
  }

  // A name ending in .vxp in any case is kept, and a name with no extension gets .vxp added. Any
  // other extension, including a trailing dot, is refused with an empty result.
  void project_names_data() {
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("accepted");
    QTest::newRow("vxp") << "/p/a.vxp"
                         << "/p/a.vxp";
    QTest::newRow("upper case") << "/p/A.VXP"
                                << "/p/A.VXP";
    QTest::newRow("without extension") << "/p/my project"
                                       << "/p/my project.vxp";
    // Only the last path part counts for the extension, so the dot in "p.d" does not stop .vxp
    // from being added.
    QTest::newRow("dot in the folder") << "/p.d/a"
                                       << "/p.d/a.vxp";
    QTest::newRow("txt") << "/p/a.txt" << QString();
    // Only the final extension counts, which is ".bak" here.
    QTest::newRow("vxp inside the name") << "/p/a.vxp.bak" << QString();
    QTest::newRow("trailing dot") << "/p/a." << QString();
  }
  void project_names() {
    QFETCH(QString, chosen);
    QFETCH(QString, accepted);
    const std::optional<QString> name = model::project_file_name(chosen);
    QCOMPARE(name.value_or(QString()), accepted);
  }
};

QTEST_GUILESS_MAIN(ProjectFileTest)
#include "project_file_test.moc"
