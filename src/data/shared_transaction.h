#pragma once
// Multi-step changes in the shared transaction dm.trDORNIK: all of their
// statements stay or none does.

#include <functional>

namespace data {

// Commits trDORNIK retaining (what was pending before is not part of the
// change), runs the steps, each statement in trDORNIK without a commit of
// its own (ExecSql(sql, values, &dm->trDORNIK, false)), and commits
// retaining. When a step throws, trDORNIK is rolled back retaining and the
// error passes on.
void RunInSharedTransaction(const std::function<void()>& steps);

}  // namespace data
