/*
 * Builds the filter window's four rows and keeps them in step with the session record's filter
 * arrays, where bound index 2r is range r+1's start and 2r+1 its end, and colour slot 2r is its
 * background and 2r+1 its font colour. Each bound field's key handler runs RangeKeyUp, which
 * applies the hex key rule to the session bound and clamps it on Enter. show_values pushes the
 * session back into the fields by running that same handler. Clicks on the colour panels reach
 * ColourClick through eventFilter, and show_colours repaints a row's swatch and panels from the
 * record.
 */
#include "gui/monitor/range_filters.h"

#include <QEvent>
#include <QGridLayout>
#include <QVBoxLayout>

#include "gui/model/records/storage_keys.h"
#include "gui/monitor/hex_address_rules.h"
#include "gui/monitor/list_colours.h"
#include "gui/platform/application.h"
#include "gui/platform/dialogs.h"

namespace vantix::monitor {
namespace {

// Side of the square colour panels in pixels; the swatch is wider so it can hold the range number.
constexpr int kPanelSize = 16;
constexpr int kSwatchWidth = 24;

// The configured size of the selected emulator; 0 while none is selected.
std::int64_t selected_size(const model::records::TVXPdata& session) {
  const int selected = session.selected_emulator;
  // selected_emulator is 1-based, so 3 reads emulators[2]; 0 or any value past kEmulatorRecords
  // gives size 0.
  if (selected < 1 || selected > model::records::kEmulatorRecords) return 0;
  return session.emulators[selected - 1].configured_size;
}

// Sets the Window and WindowText roles; labels with autoFillBackground paint Window as their
// background and draw their text in WindowText.
void paint_panel(QLabel& panel, const QColor& background, const QColor& text) {
  QPalette palette = panel.palette();
  palette.setColor(QPalette::Window, background);
  palette.setColor(QPalette::WindowText, text);
  panel.setPalette(palette);
}

QLabel* colour_panel(QWidget* parent, const QString& name) {
  auto* panel = new QLabel(parent);
  panel->setObjectName(name);
  panel->setFixedSize(kPanelSize, kPanelSize);
  panel->setAutoFillBackground(true);
  panel->setFrameStyle(QFrame::Box | QFrame::Plain);
  panel->setCursor(Qt::PointingHandCursor);
  return panel;
}

}  // namespace

Tfilterform::Tfilterform(workbench::AppState& state, workbench::Workbench& bench)
    : state_(state), bench_(bench), close_(QStringLiteral("Cl&ose"), this) {
  setObjectName(QStringLiteral("filterform"));
  setWindowTitle(QStringLiteral("SnapShot Range Filters"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);

  auto* column = new QVBoxLayout(this);
  column->setSizeConstraint(QLayout::SetFixedSize);  // sized to its contents
  auto* grid = new QGridLayout;
  column->addLayout(grid);
  // k runs 1..kRanges so that object names such as PcolorR1 and chk_r1 carry the 1-based range
  // number, while r below is the 0-based grid row.
  for (int k = 1; k <= kRanges; ++k) {
    RangeRow& row = rows_[k - 1];
    const QString n = QString::number(k);
    row.swatch = new QLabel(n, this);
    row.swatch->setObjectName(QStringLiteral("PcolorR%1").arg(n));
    row.swatch->setAlignment(Qt::AlignCenter);
    row.swatch->setAutoFillBackground(true);
    row.swatch->setFixedWidth(kSwatchWidth);
    row.swatch->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    row.enable = new QCheckBox(QStringLiteral("Enable"), this);
    row.enable->setObjectName(QStringLiteral("chk_r%1").arg(n));
    // Only range 1's start keeps its items sorted.
    row.start = new AddressField(this, k == 1);
    row.start->setObjectName(QStringLiteral("CB_R%1start").arg(n));
    row.end = new AddressField(this);
    row.end->setObjectName(QStringLiteral("CB_R%1end").arg(n));
    row.font_panel = colour_panel(this, QStringLiteral("PcolorR%1F").arg(n));
    row.background_panel = colour_panel(this, QStringLiteral("PcolorR%1B").arg(n));
    row.font_panel->setToolTip(QStringLiteral("Font Colour"));
    row.background_panel->setToolTip(QStringLiteral("Background Colour"));
    // QLabel has no click signal, so releases on the panels are caught in this window's
    // eventFilter.
    row.font_panel->installEventFilter(this);
    row.background_panel->installEventFilter(this);

    const int r = k - 1;
    grid->addWidget(row.swatch, r, 0);
    grid->addWidget(row.enable, r, 1);
    grid->addWidget(new QLabel(QStringLiteral("From: "), this), r, 2);
    grid->addWidget(row.start, r, 3);
    grid->addWidget(new QLabel(QStringLiteral("To: "), this), r, 4);
    grid->addWidget(row.end, r, 5);
    grid->addWidget(row.font_panel, r, 6);
    grid->addWidget(row.background_panel, r, 7);

    connect(row.enable, &QCheckBox::clicked, this, platform::guarded([this, k](bool checked) {
              // Writes 1 or 0 straight into range k's enable flag in the session.
              state_.session.filter_enables[k - 1] = checked ? 1 : 0;
            }));
    // Row r's bounds are indices 2r and 2r+1; for example, range 3 has 4 and 5. Each field's key
    // handler passes its own index to RangeKeyUp.
    for (const int index : {2 * r, 2 * r + 1})
      bound_field(index).set_key_handler([this, index](int key) { RangeKeyUp(index, key); });
  }
  close_.setObjectName(QStringLiteral("BitBtn1"));
  column->addWidget(&close_, 0, Qt::AlignHCenter);
  connect(&close_, &QPushButton::clicked, this, platform::guarded([this] { close(); }));

  // Until a project brings its own, the ranges have the colours a project without them gets;
  // a zeroed record would list range entries black on black.
  for (int k = 0; k < kRanges; ++k) {
    // Even slots take the range's default background and odd slots a font value of 0.
    state.session.filter_colours[2 * k] = model::records::keys::kDefaultFilterBackground[k];
    state.session.filter_colours[2 * k + 1] = 0;
  }
  // Without commit_all, only fields whose text differs from the session's bound are written and
  // committed.
  show_values(false);
}

AddressField& Tfilterform::bound_field(int index) {
  // index / 2 picks the row and the parity picks the bound, so index 5 is range 3's end.
  const RangeRow& row = rows_[index / 2];
  return index % 2 == 0 ? *row.start : *row.end;
}

// The key rule on the bound, then on Enter the clamp: a bound below 0 or past the last
// address at which a whole emulated ROM still fits takes that address. Start and end are
// not compared: a range with its end below its start matches nothing.
void Tfilterform::RangeKeyUp(int index, int key) {
  AddressField& field = bound_field(index);
  // An emptied field is handled as an Enter, with its tag set to 1 before HexFieldKeyUp sees it.
  if (field.text().isEmpty()) {
    key = model::kKeyEnter;
    field.set_tag(1);
  }
  std::int64_t& bound = state_.session.filter_ranges[index];
  // HexFieldKeyUp gets a reference to the session's bound for this index, not a copy.
  HexFieldKeyUp(field, bound, key, state_, &bench_);
  // Only Enter goes on to the clamp and to the item list; other keys stop after the key rule.
  if (key != model::kKeyEnter) return;
  // With no emulator selected, the size passed to the clamp is 0.
  const std::int64_t limited = ClampedRomAddress(bound, selected_size(state_.session));
  if (limited != bound) {
    // The clamped text is written into the field and committed a second time, so that the session
    // bound takes the clamped value as well.
    field.set_text(HexAddressText(limited));
    HexFieldKeyUp(field, bound, model::kKeyEnter, state_, &bench_);
  }
  // Runs on every Enter, clamped or not, and adds the field's final text to its items.
  field.add_committed_item(field.text());
}

void Tfilterform::RebaseRanges(std::int64_t old_rom, std::int64_t new_rom) {
  for (int index = 0; index < 2 * kRanges; ++index)
    RebaseAddressList(bound_field(index), old_rom, new_rom);
}

void Tfilterform::ShowSessionValues() {
  show_values(true);
}

void Tfilterform::show_values(bool commit_all) {
  const model::records::TVXPdata& session = state_.session;
  for (int index = 0; index < 2 * kRanges; ++index) {
    AddressField& field = bound_field(index);
    const QString text = HexAddressText(session.filter_ranges[index]);
    // Skipping fields that already match keeps their items and selection as they are when the
    // window is shown again.
    if (!commit_all && field.text() == text) continue;
    field.set_text(text);
    field.set_tag(1);
    // Committing goes through the field's own handler, RangeKeyUp, so loaded values are clamped
    // and added to the items in the same way as typed ones.
    field.run_key_handler(model::kKeyEnter);
    field.clear_selection();
  }
  for (int k = 1; k <= kRanges; ++k) {
    // Any non-zero flag checks the box.
    enable_box(k).setChecked(session.filter_enables[k - 1] != 0);
    show_colours(k);
  }
}

void Tfilterform::show_colours(int k) {
  // The record keeps colours as signed 32-bit values; they are read back as unsigned Windows
  // colour values and resolved against this window's palette.
  const auto background = std::uint32_t(state_.session.filter_colours[2 * (k - 1)]);
  const auto font = std::uint32_t(state_.session.filter_colours[2 * (k - 1) + 1]);
  const QColor back = monitor::resolve_colour(background, palette());
  const QColor text = monitor::resolve_colour(font, palette());
  // The swatch shows the range number in the font colour on the background. Each panel gets one
  // colour for both roles, so it shows as a plain block.
  paint_panel(swatch(k), back, text);
  paint_panel(background_panel(k), back, back);
  paint_panel(font_panel(k), text, text);
}

void Tfilterform::ColourClick(int k, bool background) {
  QLabel& panel = background ? background_panel(k) : font_panel(k);
  // The dialog starts from the panel's Window colour, which show_colours set last.
  const std::optional<QColor> chosen =
      platform::dialogs().pick_colour(this, panel.palette().color(QPalette::Window));
  if (!chosen) return;  // the panel, the swatch and the range keep their colour
  // Offset 0 of range k's pair is the background and offset 1 the font, so range 2's font colour
  // goes into slot 3.
  state_.session.filter_colours[2 * (k - 1) + (background ? 0 : 1)] =
      std::int32_t(monitor::colour_value(*chosen));
  show_colours(k);
}

bool Tfilterform::eventFilter(QObject* watched, QEvent* event) {
  // Only a button release counts as a click; presses and all other events go on to the base
  // filter.
  if (event->type() == QEvent::MouseButtonRelease) {
    for (int k = 1; k <= kRanges; ++k) {
      const RangeRow& row = rows_[k - 1];
      if (watched == row.font_panel || watched == row.background_panel) {
        const bool background = watched == row.background_panel;
        platform::run_guarded([this, k, background] { ColourClick(k, background); });
        // Returning true consumes the release, so the label itself never sees it.
        return true;
      }
    }
  }
  return QWidget::eventFilter(watched, event);
}

void Tfilterform::showEvent(QShowEvent* event) {
  // Each time the window appears, fields that no longer match the session are rewritten and
  // committed, and the boxes and colours are redrawn.
  platform::run_guarded([this] { show_values(false); });
  QWidget::showEvent(event);
}

}  // namespace vantix::monitor
