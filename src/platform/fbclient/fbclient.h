#pragma once
// The Firebird client library, loaded at run time.
//
// The program must start (and say so) when the client is not installed, so
// nothing links libfbclient: Load() opens "libfbclient.so.2" with dlopen and
// resolves every ISC entry point the db layer uses, once per process. The
// types of the entry points are those of <ibase.h>.
//
// Before the first call into the client, every process that touches a
// database calls SetUpFirebird(programDir) (firebird_setup.h), which points
// the client at the program's own configuration and then loads it.

#include <ibase.h>

#include <QString>

namespace platform::fbclient {

// Entry points of the client, resolved by Load(). A member is never null
// once Load() has returned true.
struct Api {
  decltype(&::isc_attach_database) attach_database;
  decltype(&::isc_create_database) create_database;
  decltype(&::isc_detach_database) detach_database;
  decltype(&::isc_drop_database) drop_database;
  decltype(&::isc_database_info) database_info;
  decltype(&::isc_start_multiple) start_multiple;
  decltype(&::isc_commit_transaction) commit_transaction;
  decltype(&::isc_commit_retaining) commit_retaining;
  decltype(&::isc_rollback_transaction) rollback_transaction;
  decltype(&::isc_rollback_retaining) rollback_retaining;
  decltype(&::isc_dsql_allocate_statement) dsql_allocate_statement;
  decltype(&::isc_dsql_prepare) dsql_prepare;
  decltype(&::isc_dsql_describe) dsql_describe;
  decltype(&::isc_dsql_describe_bind) dsql_describe_bind;
  decltype(&::isc_dsql_execute) dsql_execute;
  decltype(&::isc_dsql_execute2) dsql_execute2;
  decltype(&::isc_dsql_execute_immediate) dsql_execute_immediate;
  decltype(&::isc_dsql_fetch) dsql_fetch;
  decltype(&::isc_dsql_free_statement) dsql_free_statement;
  decltype(&::isc_dsql_sql_info) dsql_sql_info;
  decltype(&::isc_create_blob2) create_blob2;
  decltype(&::isc_open_blob2) open_blob2;
  decltype(&::isc_get_segment) get_segment;
  decltype(&::isc_put_segment) put_segment;
  decltype(&::isc_close_blob) close_blob;
  decltype(&::isc_cancel_blob) cancel_blob;
  decltype(&::fb_interpret) interpret;
  decltype(&::isc_sqlcode) sqlcode;
  decltype(&::isc_vax_integer) vax_integer;
  decltype(&::isc_portable_integer) portable_integer;
};

// Loads the client and resolves the entry points; true when it is usable.
// Later calls return the first call's answer. On failure *error (when given)
// says which library or entry point was missing.
bool Load(QString* error = nullptr);

bool IsLoaded();

// The entry points; only valid after Load() returned true.
const Api& Client();

// Absolute path of the loaded client library file (symbolic links resolved),
// or "" before a successful Load().
QString LibraryPath();

}  // namespace platform::fbclient
