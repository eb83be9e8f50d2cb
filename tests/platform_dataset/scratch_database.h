/*
 * Gives each dataset test a fresh embedded Firebird database in a temporary folder, with small
 * tables of its own built from kSchema. SetUp prepares the Firebird client, names the file and its
 * connection parameters, creates the database through the dataset layer's Database, opens one
 * transaction on its connection and runs the schema on it as a cp1250 script. Tests then call Run
 * for further statements on that same transaction. TearDown drops the transaction while the
 * connection it was opened on still exists.
 */
#pragma once
// A fresh embedded database with small tables of its own, for the dataset
// tests (the program's schema is not needed to test the layer).

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "platform/dataset/database.h"
#include "platform/db/script.h"
#include "platform/db/transaction.h"
#include "platform/fbclient/firebird_setup.h"
#include "platform/text/cp1250.h"

class ScratchDatabase : public ::testing::Test {
 protected:
  void SetUp() override {
    QString error;
    // The client must be set up before any connection is made; if setup fails, the error text is
    // printed and the test body never runs.
    ASSERT_TRUE(platform::fbclient::SetUpFirebird(TORMIC_BIN_DIR, &error)) << error.toStdString();
    ASSERT_TRUE(dir_.isValid());
    database_.SetDatabaseName(dir_.filePath(QStringLiteral("scratch.fdb")));
    // The WIN1250 character set here matches the cp1250 bytes that the schema script is converted
    // to in the last step.
    database_.Params() = {QStringLiteral("user_name=SYSDBA"), QStringLiteral("password=x"),
                          QStringLiteral("lc_ctype=WIN1250")};
    platform::db::ConnectParams params{database_.DatabaseName(), QStringLiteral("SYSDBA"),
                                       QStringLiteral("x")};
    database_.connection().Create(params);
    transaction_ = std::make_unique<platform::db::Transaction>(database_.connection());
    // The schema is UTF-8 in the source, so its Polish literals are converted to cp1250 bytes
    // before they are sent.
    Run(platform::text::ToCp1250(QString::fromUtf8(kSchema)));
  }

  void TearDown() override { transaction_.reset(); }

  void Run(const QByteArray& script) { platform::db::RunScript(*transaction_, script); }

  // Heads are inserted without head_id, so the trigger numbers them from gen_head_id. Only the
  // first head fills the date, time, timestamp, blob and ratio columns. Items carry explicit ids
  // pointing at heads 1 and 2. SET TERM switches the terminator so that the semicolons inside the
  // trigger body do not split it.
  static constexpr const char* kSchema = R"(
create table head (head_id integer not null primary key, name varchar(30), kind smallint default 3,
                   born date, at_time time, stamp timestamp, note blob sub_type text, ratio double precision);
create generator gen_head_id;
set term ^ ;
create trigger head_bi for head active before insert position 0 as
begin if (new.head_id is null) then new.head_id = gen_id(gen_head_id, 1); end^
set term ; ^
create table item (item_id integer not null primary key, head_id integer, pos integer, label varchar(20));
create generator gen_item_id;
insert into head (name, kind, born, at_time, stamp, note, ratio)
  values ('Zażółć', 1, '2024-02-29', '10:05:00', '2024-03-31 02:30:00', 'długi opis', 1.5);
insert into head (name, kind) values ('beta', 2);
insert into head (name, kind) values ('Gamma', 2);
insert into item values (1, 1, 1, 'a1');
insert into item values (2, 1, 2, 'a2');
insert into item values (3, 2, 1, 'b1');
)";

  // Members are destroyed in reverse order, so the database object goes before this folder deletes
  // its file.
  QTemporaryDir dir_;
  platform::dataset::Database database_;
  std::unique_ptr<platform::db::Transaction> transaction_;
};
