/*
 * Loads the Firebird client library at run time, once per process, and keeps the outcome in one
 * function-local State: success, error text, resolved file path and entry-point table. Load runs
 * DoLoad under std::call_once, so concurrent first callers wait for a single attempt and later
 * calls see its result. IsLoaded, Client and LibraryPath only read that state. DoLoad opens the
 * library, resolves the entry points one after another, and on success records which file provided
 * them.
 */
#include "platform/fbclient/fbclient.h"

#include <dlfcn.h>

#include <QFileInfo>
#include <mutex>

namespace platform::fbclient {
namespace {

constexpr const char* kLibraryName = "libfbclient.so.2";

// Written only inside DoLoad; after Load returns, the other functions just read it.
struct State {
  std::once_flag once;
  bool loaded = false;
  QString error;
  QString path;
  Api api{};
};

State& GetState() {
  // A function-local static is built on first use, and C++ makes that construction thread-safe.
  static State state;
  return state;
}

// F is the function-pointer type of the Api member, so the void* from dlsym is cast straight to
// that member's type.
template <typename F>
bool Resolve(void* lib, const char* name, F& target, QString& error) {
  void* symbol = dlsym(lib, name);
  if (!symbol) {
    error = QStringLiteral("The Firebird client library has no entry point %1.")
                .arg(QLatin1String(name));
    return false;
  }
  target = reinterpret_cast<F>(symbol);
  return true;
}

void DoLoad(State& s) {
  // RTLD_NOW resolves the library's own undefined symbols at once, so a broken installation fails
  // here rather than at a later call; RTLD_GLOBAL lets libraries loaded later use its symbols.
  void* lib = dlopen(kLibraryName, RTLD_NOW | RTLD_GLOBAL);
  if (!lib) {
    s.error = QStringLiteral("Cannot load the Firebird client library %1: %2")
                  .arg(QLatin1String(kLibraryName), QString::fromLocal8Bit(dlerror()));
    return;
  }
  Api& a = s.api;
  QString& e = s.error;
  // The && chain stops at the first missing name, so error names only that one and the members
  // after it keep their zero value from Api{}.
  bool ok = Resolve(lib, "isc_attach_database", a.attach_database, e) &&
            Resolve(lib, "isc_create_database", a.create_database, e) &&
            Resolve(lib, "isc_detach_database", a.detach_database, e) &&
            Resolve(lib, "isc_drop_database", a.drop_database, e) &&
            Resolve(lib, "isc_database_info", a.database_info, e) &&
            Resolve(lib, "isc_start_multiple", a.start_multiple, e) &&
            Resolve(lib, "isc_commit_transaction", a.commit_transaction, e) &&
            Resolve(lib, "isc_commit_retaining", a.commit_retaining, e) &&
            Resolve(lib, "isc_rollback_transaction", a.rollback_transaction, e) &&
            Resolve(lib, "isc_rollback_retaining", a.rollback_retaining, e) &&
            Resolve(lib, "isc_dsql_allocate_statement", a.dsql_allocate_statement, e) &&
            Resolve(lib, "isc_dsql_prepare", a.dsql_prepare, e) &&
            Resolve(lib, "isc_dsql_describe", a.dsql_describe, e) &&
            Resolve(lib, "isc_dsql_describe_bind", a.dsql_describe_bind, e) &&
            Resolve(lib, "isc_dsql_execute", a.dsql_execute, e) &&
            Resolve(lib, "isc_dsql_execute2", a.dsql_execute2, e) &&
            Resolve(lib, "isc_dsql_execute_immediate", a.dsql_execute_immediate, e) &&
            Resolve(lib, "isc_dsql_fetch", a.dsql_fetch, e) &&
            Resolve(lib, "isc_dsql_free_statement", a.dsql_free_statement, e) &&
            Resolve(lib, "isc_dsql_sql_info", a.dsql_sql_info, e) &&
            Resolve(lib, "isc_create_blob2", a.create_blob2, e) &&
            Resolve(lib, "isc_open_blob2", a.open_blob2, e) &&
            Resolve(lib, "isc_get_segment", a.get_segment, e) &&
            Resolve(lib, "isc_put_segment", a.put_segment, e) &&
            Resolve(lib, "isc_close_blob", a.close_blob, e) &&
            Resolve(lib, "isc_cancel_blob", a.cancel_blob, e) &&
            Resolve(lib, "fb_interpret", a.interpret, e) &&
            Resolve(lib, "isc_sqlcode", a.sqlcode, e) &&
            Resolve(lib, "isc_vax_integer", a.vax_integer, e) &&
            Resolve(lib, "isc_portable_integer", a.portable_integer, e);
  // loaded stays false, so callers must not use Client().
  if (!ok) {
    dlclose(lib);
    return;
  }
  // dladdr on a resolved function gives the file that really holds it, found through the loader's
  // search path; if it fails, path stays "" while loaded still becomes true.
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(a.attach_database), &info) && info.dli_fname)
    s.path = QFileInfo(QString::fromLocal8Bit(info.dli_fname)).canonicalFilePath();
  s.loaded = true;
}

}  // namespace

bool Load(QString* error) {
  State& s = GetState();
  std::call_once(s.once, [&s] { DoLoad(s); });
  // On success *error is left untouched.
  if (!s.loaded && error) *error = s.error;
  return s.loaded;
}

bool IsLoaded() { return GetState().loaded; }

const Api& Client() { return GetState().api; }

QString LibraryPath() { return GetState().path; }

}  // namespace platform::fbclient
