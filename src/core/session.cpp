#include "core/session.h"

#include "core/application.h"

namespace core {

namespace {
Session* installed = nullptr;
}  // namespace

Session* ProgramSession() { return installed; }

void SetProgramSession(Session* session) { installed = session; }

QString ExportFolder() {
  QString folder = installed && !installed->settings.options.exportFolder.isEmpty()
                       ? installed->settings.options.exportFolder
                       : DefaultExportFolder(ProgramFolder());
  if (!folder.endsWith(u'/')) folder += u'/';
  return folder;
}

SessionScope::SessionScope(Session& session) : previous_(installed) { installed = &session; }

SessionScope::~SessionScope() { installed = previous_; }

}  // namespace core
