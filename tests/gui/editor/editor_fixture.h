// What the editor suites share: the running program's editor with an image in its file,
// typing into a cell as a user does, and reading the image back.
#pragma once

#include <QFile>
#include <QLineEdit>
#include <QTest>

#include "gui/editor/hex_editor.h"
#include "program_fixture.h"

namespace vantix::test {

inline QByteArray read_file(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool write_file(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Puts `bytes` into the editor's image file, shows the window and reloads the image.
inline editor::THexed& editor_with_image(app::Program& program, const QByteArray& bytes) {
  editor::THexed& editor = program.Hexed();
  if (!write_file(program.state().work_files.editor_file, bytes)) qFatal("image file");
  editor.show();
  if (!editor.ReloadEditorImage()) qFatal("reload");
  return editor;
}

// The open cell editor, if any (a closed one lingers hidden until it is deleted).
inline QLineEdit* cell_editor(editor::EditorGrid& grid) {
  for (QLineEdit* editor : grid.viewport()->findChildren<QLineEdit*>())
    if (!editor->isHidden()) return editor;
  return nullptr;
}

// Types `text` into the active cell as keys (the first key opens the cell editor) and
// finishes the edit with Enter.
inline void type_into_cell(editor::EditorGrid& grid, const QString& text) {
  QTest::keyClick(&grid, text.at(0).toLatin1());
  QLineEdit* editor = cell_editor(grid);
  QVERIFY2(editor, "no cell editor opened");
  if (text.size() > 1) QTest::keyClicks(editor, text.mid(1));
  QTest::keyClick(editor, Qt::Key_Return);
}

inline QString cell_text(editor::EditorGrid& grid, int row, int column) {
  return grid.grid_model().data(grid.grid_model().index_of({row, column})).toString();
}

}  // namespace vantix::test
