// The command states without widgets: for each state and the states it continues into, the
// commands it leaves enabled, the pages it shows and hides, and the early stops while a
// project-wide transfer runs; the lock and unlock around an operation.
#include <QStringList>
#include <QTest>
#include <initializer_list>

#include "gui/model/command_state.h"

using namespace vantix::model;

namespace {

// Context flags of a row.
enum Flag : unsigned {
  // Each flag is its own bit, so a row combines them with |; for example E | F | A is 1 + 8 + 16 =
  // 25, and context() tests each bit on its own.
  E = 1,   // emulators present
  M = 2,   // editor mode
  R = 4,   // a project-wide transfer runs
  F = 8,   // the project has files
  A = 16,  // use arbitration
  P = 32,  // the source name is "PROJECT"
};

// Builds the context for a row from its flags. The page numbers are fixed at 3 and 4 so a row's
// page_shown can say which page a state shows: rows for states 0, 2 and 4 expect 3, and rows for
// state 8 expect 4.
CommandContext context(unsigned flags) {
  CommandContext c;
  c.emulators_present = flags & E;
  c.editor_mode = flags & M;
  c.project_transfer_running = flags & R;
  c.project_has_files = flags & F;
  c.use_arbitration = flags & A;
  c.project_source = flags & P;
  c.project_page = 3;
  c.file_page = 4;
  return c;
}

// Lists the names of the set bits in command order. Comparing these lists rather than bitsets lets
// a failing check print readable command names.
QStringList names(const std::bitset<kCommandCount>& set) {
  QStringList list;
  for (std::size_t i = 0; i < kCommandCount; ++i)
    if (set[i]) list << action_name(Command(i));
  return list;
}

// Sets one bit per listed command. A command listed twice sets the same bit, and an empty list
// gives an empty set.
std::bitset<kCommandCount> set_of(std::initializer_list<Command> commands) {
  std::bitset<kCommandCount> set;
  for (Command c : commands) set.set(std::size_t(c));
  return set;
}

// A row that starts from kAll shows which commands a state turns off; a row that starts from kNone
// shows which it turns on.
const std::bitset<kCommandCount> kAll = std::bitset<kCommandCount>().set();
const std::bitset<kCommandCount> kNone;

using enum Command;
// These four project commands come on together in several rows, so they are kept as one group.
const std::initializer_list<Command> kProject = {Act_Project, Act_Save, ACT_SaveAs, Act_add};
const std::initializer_list<Command> kResets = {ACT_reset, ACT_hreset, ACT_rreset};

// Both helpers take the set by value and return a new one; minus clears only the listed bits and
// leaves the rest as they were.
std::bitset<kCommandCount> plus(std::bitset<kCommandCount> a, std::initializer_list<Command> b) {
  return a | set_of(b);
}
std::bitset<kCommandCount> minus(std::bitset<kCommandCount> a, std::initializer_list<Command> b) {
  return a & ~set_of(b);
}

// One case: the state to run, its context flags, the enabled set before and the set expected
// after, and the expected chain of states, which starts with the state itself. An empty optional
// means the state must leave that effect unset.
struct Row {
  const char* name;
  int state;
  unsigned flags;
  std::bitset<kCommandCount> before;
  std::bitset<kCommandCount> after;
  std::vector<int> chain;
  std::optional<bool> conversion_page, transfer_page;
  std::optional<int> page_shown;
  std::optional<bool> emulator_controls;
  bool keeps_state;
};

}  // namespace

class CommandStateTest : public QObject {
  Q_OBJECT

 private slots:
  // Each row runs one state on its own command set and checks every effect the state reports.
  void states_and_chains() {
    // This is what a chain ending in state 24 leaves enabled when it starts from kNone without
    // arbitration. With A set, the arbitrated download, verify and read are added on top of it.
    const auto after24 =
        set_of({Act_Project, ACT_reset, ACT_hreset, ACT_rreset, Act_Save, ACT_SaveAs, Act_add,
                Act_Mode, Act_Download, Act_verify, ACT_read});
    // A before set of {Act_remove} shows whether the state clears it. State 4 with E | F turns it
    // off, but while a project transfer runs (R) it stays on.
    const Row rows[] = {
        {"2 without emulators",
         2,
         0,
         kAll,
         minus(kAll, {Act_remove, Act_Mode, Act_Download, ACT_Adownload, Act_verify, ACT_Averify,
                      ACT_read, ACT_Aread}),
         {2},
         false,
         false,
         3,
         std::nullopt,
         false},
        {"0 like 2", 0, 0, kNone, set_of(kProject), {0}, false, false, 3, std::nullopt, false},
        {"2 with emulators continues with 18",
         2,
         E,
         kNone,
         plus(set_of(kProject), {ACT_reset, ACT_hreset, ACT_rreset, ACT_configem}),
         {2, 18},
         false,
         false,
         3,
         true,
         false},
        {"4 with emulators and files continues with 24",
         4,
         E | F,
         set_of({Act_remove}),
         after24,
         {4, 24},
         false,
         false,
         3,
         std::nullopt,
         false},
        {"4 with arbitration",
         4,
         E | F | A,
         kNone,
         plus(after24, {ACT_Adownload, ACT_Averify, ACT_Aread}),
         {4, 24},
         false,
         false,
         3,
         std::nullopt,
         false},
        {"4 without emulators",
         4,
         F,
         kNone,
         set_of({Act_Project}),
         {4},
         false,
         false,
         3,
         std::nullopt,
         false},
        {"4 while a project transfer runs",
         4,
         E | F | R,
         set_of({Act_remove}),
         set_of({Act_remove}),
         {4},
         std::nullopt,
         std::nullopt,
         std::nullopt,
         std::nullopt,
         true},
        {"4 in editor mode while a project transfer runs",
         4,
         E | F | M | R,
         kNone,
         kNone,
         {4},
         std::nullopt,
         std::nullopt,
         std::nullopt,
         std::nullopt,
         true},
        {"4 in editor mode",
         4,
         E | F | M,
         kNone,
         kNone,
         {4},
         std::nullopt,
         std::nullopt,
         std::nullopt,
         std::nullopt,
         false},
        {"8 with emulators continues with 18 and 24",
         8,
         E | F,
         kNone,
         plus(after24, {Act_remove, ACT_configem}),
         {8, 18, 24},
         true,
         true,
         4,
         true,
         false},
        {"8 without emulators",
         8,
         F,
         kNone,
         set_of({Act_Mode, Act_Project, Act_remove}),
         {8},
         true,
         true,
         4,
         std::nullopt,
         false},
        {"8 while a project transfer runs",
         8,
         E | F | R,
         kNone,
         kNone,
         {8},
         std::nullopt,
         std::nullopt,
         std::nullopt,
         std::nullopt,
         true},
        {"8 in editor mode",
         8,
         E | F | M,
         kNone,
         set_of({Act_Mode, Act_remove}),
         {8},
         std::nullopt,
         std::nullopt,
         std::nullopt,
         std::nullopt,
         false},
        {"16",
         16,
         F,
         kAll,
         minus(kAll, {Act_Download, ACT_Adownload, Act_verify, ACT_Averify, ACT_read, ACT_Aread,
                      ACT_reset, ACT_hreset, ACT_rreset, Act_savebin, ACT_configem}),
         {16},
         std::nullopt,
         std::nullopt,
         std::nullopt,
         false,
         false},
        {"18 without files",
         18,
         E,
         kNone,
         plus(set_of(kResets), {ACT_configem}),
         {18},
         std::nullopt,
         std::nullopt,
         std::nullopt,
         true,
         false},
        {"18 in editor mode continues with 24",
         18,
         E | M | F | A,
         kNone,
         plus(set_of(kResets), {Act_savebin, ACT_configem, ACT_Adownload, ACT_Averify, ACT_Aread}),
         {18, 24},
         std::nullopt,
         std::nullopt,
         std::nullopt,
         true,
         false},
        {"18 while a project transfer runs",
         18,
         E | F | R,
         kNone,
         kNone,
         {18},
         std::nullopt,
         std::nullopt,
         std::nullopt,
         std::nullopt,
         true},
        {"20 with emulators continues with 24",
         20,
         E | M,
         kAll,
         minus(kAll, {ACT_Adownload, ACT_Averify, ACT_Aread}),
         {20, 24},
         false,
         true,
         std::nullopt,
         std::nullopt,
         false},
        {"20 without emulators",
         20,
         M,
         kNone,
         kNone,
         {20},
         false,
         true,
         std::nullopt,
         std::nullopt,
         false},
        {"22",
         22,
         E | F,
         kNone,
         set_of(kProject),
         {22},
         std::nullopt,
         std::nullopt,
         std::nullopt,
         std::nullopt,
         false},
        {"22 turns transfers off",
         22,
         E | F,
         kAll,
         minus(kAll,
               {Act_remove, Act_verify, ACT_Averify, Act_Download, ACT_Adownload, Act_savebin}),
         {22},
         std::nullopt,
         std::nullopt,
         std::nullopt,
         std::nullopt,
         false},
        {"24 without files leaves the arbitrated commands",
         24,
         E | A,
         kNone,
         plus(set_of(kResets), {Act_Save, ACT_SaveAs, Act_add, Act_Mode}),
         {24},
         std::nullopt,
         std::nullopt,
         std::nullopt,
         std::nullopt,
         false},
        {"24 without arbitration turns them off",
         24,
         E | F,
         kAll,
         minus(kAll, {ACT_Adownload, ACT_Averify, ACT_Aread}),
         {24},
         std::nullopt,
         std::nullopt,
         std::nullopt,
         std::nullopt,
         false},
        {"an unknown state does nothing",
         99,
         E | F,
         kNone,
         kNone,
         {99},
         std::nullopt,
         std::nullopt,
         std::nullopt,
         std::nullopt,
         true},
    };
    for (const Row& row : rows) {
      // The enabled bits start from the row's before set and nothing is marked. No state here is
      // expected to mark a command; only the lock does that.
      CommandSet commands{row.before, {}};
      const CommandEffects effects = run_command_state(row.state, context(row.flags), commands);
      const QByteArray name = row.name;
      // On failure, the message lists the enabled names joined by spaces after the row's name.
      QVERIFY2(names(commands.enabled) == names(row.after),
               name + ": " + names(commands.enabled).join(' ').toLatin1());
      // The whole vector is compared, so the order of the continuations matters; for example,
      // state 8 runs on into 18 and then 24.
      QVERIFY2(effects.chain == row.chain, name);
      // An empty optional equals only an empty optional, so a row with nullopt requires that the
      // state did not touch that page.
      QVERIFY2(effects.conversion_page_visible == row.conversion_page, name);
      QVERIFY2(effects.transfer_page_visible == row.transfer_page, name);
      QVERIFY2(effects.page_shown == row.page_shown, name);
      QVERIFY2(effects.emulator_controls_enabled == row.emulator_controls, name);
      QVERIFY2(effects.keeps_command_state == row.keeps_state, name);
      QVERIFY2(commands.marked.none(), name);
    }
  }

  // The same command set is reused across the three calls. Only emulator_info_shown is checked:
  // states 16 and 2 report 1 and state 24 reports 0.
  void emulator_information_with_the_emulator_states() {
    CommandSet commands;
    QCOMPARE(run_command_state(16, context(0), commands).emulator_info_shown, 1);
    QCOMPARE(run_command_state(2, context(E), commands).emulator_info_shown, 1);
    QCOMPARE(run_command_state(24, context(E), commands).emulator_info_shown, 0);
  }

  // These steps must run in this order, because the marks that the lock sets are what the unlock
  // later brings back.
  void lock_and_unlock() {
    // The lock disables what is enabled among its commands and marks it.
    CommandSet commands{
        set_of({Act_Project, Act_Save, Act_remove, ACT_reset, ACT_configem, Act_savebin}), {}};
    // Of the six enabled commands, Act_Project and ACT_configem stay on, and the other four are
    // turned off and marked.
    run_command_state(kStateLock, context(E | F), commands);
    QCOMPARE(names(commands.enabled), names(set_of({Act_Project, ACT_configem})));
    QCOMPARE(names(commands.marked), names(set_of({Act_Save, Act_remove, ACT_reset, Act_savebin})));

    // A node selected by the project-wide transfer meanwhile changes nothing.
    const CommandSet locked = commands;
    // While R is set, states 4, 8 and 18 must report keeps_command_state and no page to show, and
    // the enabled set must stay as the lock left it.
    for (int state : {4, 8, 18}) {
      const CommandEffects effects = run_command_state(state, context(E | F | R), commands);
      QVERIFY(effects.keeps_command_state);
      QCOMPARE(names(commands.enabled), names(locked.enabled));
      QVERIFY(!effects.page_shown);
    }

    // The unlock brings the marked ones back, plus the defined ones (no emulators, the
    // project node: no remove beyond the marked one, no transfers).
    run_command_state(kStateUnlock, context(P), commands);
    // With only P set there are no emulators and the source is the project. The four marked
    // commands return, and the unlock adds Save, SaveAs and add but no transfer commands.
    QCOMPARE(names(commands.enabled), names(set_of({Act_Project, ACT_configem, Act_Save, ACT_SaveAs,
                                                    Act_add, Act_remove, ACT_reset, Act_savebin})));
    // The unlock empties the marked set after it restores those commands.
    QVERIFY(commands.marked.none());

    // Unlock in editor mode with emulators present.
    CommandSet editor{kNone, {}};
    // A fresh set with nothing marked, so the result is only what the unlock itself turns on for E
    // | M | P.
    run_command_state(kStateUnlock, context(E | M | P), editor);
    QCOMPARE(names(editor.enabled), names(set_of({Act_Download, Act_Mode, ACT_reset, ACT_hreset,
                                                  ACT_rreset, Act_savebin, Act_verify})));
    // Outside editor mode with a file as source: remove comes on.
    CommandSet file{kNone, {}};
    // Without P the source is a file, so the unlock turns on remove together with the project
    // commands it adds.
    run_command_state(kStateUnlock, context(0), file);
    QCOMPARE(names(file.enabled), names(set_of({Act_Save, ACT_SaveAs, Act_add, Act_remove})));
  }
};

// Runs the test without creating an application object, because the command states need no
// widgets.
QTEST_APPLESS_MAIN(CommandStateTest)
#include "command_state_test.moc"
