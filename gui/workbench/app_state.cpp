/*
 * Records each created form by its class name without namespaces.
 */
#include "gui/workbench/app_state.h"

#include <QMetaObject>

namespace vantix::workbench {

void note_created(AppState& state, const QObject& form) {
  // section with -1 keeps the text after the last "::", so "a::b::Form" gives "Form".
  state.created_forms << QString::fromLatin1(form.metaObject()->className()).section("::", -1);
}

}  // namespace vantix::workbench
