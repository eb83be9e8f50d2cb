#include "core/session.h"

namespace core {

namespace {
Session* installed = nullptr;
}  // namespace

Session* ProgramSession() { return installed; }

void SetProgramSession(Session* session) { installed = session; }

SessionScope::SessionScope(Session& session) : previous_(installed) { installed = &session; }

SessionScope::~SessionScope() { installed = previous_; }

}  // namespace core
