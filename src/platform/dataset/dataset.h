#pragma once
// The dataset of the data module and the windows: a query (or an in-memory
// table) whose rows are held in memory with a current row.
//
//   Dataset tbINFO("tbINFO");
//   tbINFO.SetTransaction(&IBTranPom);
//   tbINFO.SetSql("select * from info where i_grupa = :i_grupa");
//   tbINFO.AddCalculatedField("I_STATUS_CALC", FieldType::Text, 20);
//   tbINFO.SetCalcFields([](Dataset& d) { d.FieldByName("I_STATUS_CALC").SetValue(...); });
//   tbINFO.SetParam("i_grupa", 7);
//   tbINFO.Open();
//   for (tbINFO.First(); !tbINFO.Eof(); tbINFO.Next())
//     qDebug() << tbINFO.FieldByName("I_NAZWAKARTY").AsString();
//
// Rows: Open() runs the query and fetches every row. Each row's calculated
// fields are computed once, when it is fetched (and again when it is
// posted), never when it is read or shown, so a handler that counts rows
// counts each once however often a grid repaints.
//
// Values: text columns arrive as QString (converted from the connection's
// cp1250), integers as int or qlonglong, doubles, QDate, QTime, QDateTime,
// text blobs as QString and other blobs as QByteArray; SQL NULL as a null
// QVariant. Fields are found by name without regard to case.
//
// Parameters: ":NAME" in the SQL (platform/db/sql_params.h). Set them by
// name or by position; each value goes to the server as text. With a master
// dataset, every parameter named like a field of the master takes that
// field's value in the master's current row at each Open(), and the detail
// reopens whenever the master scrolls, opens, closes, posts or deletes.
//
// Editing: Edit(), Insert() or Append(), set field values, Post() or
// Cancel(); Delete(). A query dataset writes through its UpdateSql (an
// error when it has none); a key field may be drawn from a generator before
// the insert or be returned by the insert. A dataset without SQL is an
// in-memory table: its fields are declared with AddField, Open() makes it
// empty and Post() keeps rows only in memory. Nothing here commits: the
// caller commits the dataset's transaction.
//
// Navigation follows the desktop convention the windows are written for:
// Next() on the last row sets Eof() and stays there, Prior() on the first
// sets Bof(). AfterScroll runs after every change of the current row and
// after every Open().
//
// Errors are platform::db::DbError, from the server or for a misuse (an
// unknown field, a dataset not open, writing without update statements).

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

#include "platform/dataset/packed_row.h"
#include "platform/dataset/update_sql.h"
#include "platform/db/db_error.h"

namespace platform::db {
class Transaction;
class Statement;
}  // namespace platform::db

namespace platform::dataset {

class Database;
class Dataset;

enum class FieldType { Integer, LargeInt, Float, Boolean, Text, Memo, Date, Time, DateTime, Blob };
enum class FieldKind { Data, Calculated };

struct FieldDef {
  QString name;
  FieldType type = FieldType::Text;
  int size = 0;  // text width in characters (0: none)
  FieldKind kind = FieldKind::Data;
  bool visible = true;  // shown by default in grids
};

enum class DatasetState { Inactive, Browse, Edit, Insert, CalcFields };

// How a key field gets its generator's next value.
enum class GeneratorMode {
  OnPost,    // drawn by the dataset before an insert, when the key is null
  OnServer,  // drawn by the table's trigger; the insert returns it
};

enum LocateOption { CaseInsensitive = 1, PartialKey = 2 };

// One field of a dataset, read and written in the dataset's active row (the
// current row; the edit buffer while editing; the row being calculated
// inside a calculated-field handler). A default-constructed Field is invalid.
class Field {
 public:
  Field() = default;
  Field(Dataset* dataset, int index) : dataset_(dataset), index_(index) {}

  bool IsValid() const { return dataset_ != nullptr && index_ >= 0; }
  const FieldDef& Def() const;
  QString Name() const { return Def().name; }
  FieldType Type() const { return Def().type; }
  bool IsCalculated() const { return Def().kind == FieldKind::Calculated; }
  int Index() const { return index_; }

  QVariant Value() const;
  bool IsNull() const { return Value().isNull(); }
  // Text of the value: numbers in decimal, dates and times in the program's
  // display formats, null as "".
  QString AsString() const;
  // !AsString().isEmpty() and AsString().contains(c), without making the
  // string of fetched text: for calculated-field handlers, on every row.
  bool HasText() const;
  bool TextContains(QChar c) const;
  // Numbers and numeric text; null and text that is not a number give 0.
  int AsInteger() const;
  qlonglong AsLargeInt() const;
  double AsFloat() const;
  bool AsBoolean() const;
  QDate AsDate() const;
  QTime AsTime() const;
  QDateTime AsDateTime() const;

  // Stores the value converted to the field's type (text to a number or
  // date, a number to text, ...); a null or invalid QVariant clears it.
  // Throws DbError when the value cannot be converted, or when the dataset
  // is neither editing nor calculating.
  void SetValue(const QVariant& value) const;
  // SetValue for text, which a text field stores without a conversion: for
  // calculated-field handlers that set text on every row.
  void SetString(const QString& text) const;
  void Clear() const { SetValue(QVariant()); }

 private:
  // While calculating: the cp1250 bytes of a fetched text field; else nullptr.
  const QByteArray* FetchedText() const;

  Dataset* dataset_ = nullptr;
  int index_ = -1;
};

class Dataset : public QObject {
  Q_OBJECT
 public:
  explicit Dataset(const QString& name = QString(), QObject* parent = nullptr);
  ~Dataset() override;
  Dataset(const Dataset&) = delete;
  Dataset& operator=(const Dataset&) = delete;

  QString Name() const { return objectName(); }

  // --- Database, transaction, SQL ------------------------------------------
  // The dataset closes when the database disconnects.
  void SetDatabase(Database* database);
  Database* GetDatabase() const { return database_; }
  void SetTransaction(db::Transaction* transaction);
  db::Transaction* Transaction() const { return transaction_; }
  // Replaces the text (closing an open dataset). Values of parameters whose
  // names stay are kept. The same text again changes nothing, so a query
  // that is reused with one text stays prepared.
  void SetSql(const QString& sql);
  const QString& Sql() const { return sql_; }
  bool HasQuery() const { return !sql_.trimmed().isEmpty(); }

  // --- Parameters -------------------------------------------------------------
  int ParamCount() const { return static_cast<int>(params_.size()); }
  // Upper-case name of a parameter ("" for a bare "?").
  QString ParamName(int index) const;
  int ParamIndex(const QString& name) const;
  bool HasParam(const QString& name) const { return ParamIndex(name) >= 0; }
  // Throws DbError for an unknown name or index.
  void SetParam(const QString& name, const QVariant& value);
  void SetParam(int index, const QVariant& value);
  QVariant Param(const QString& name) const;
  QVariant Param(int index) const;
  // Values in order to parameters 0, 1, ...; stops at ParamCount(), so
  // extra values are ignored and parameters without one keep theirs.
  // Returns how many were set.
  int BindParams(const QVariantList& values);
  void ClearParams();

  // --- Master and detail ---------------------------------------------------------
  void SetMaster(Dataset* master);
  Dataset* Master() const { return master_; }

  // --- Fields -------------------------------------------------------------------
  // A data field of an in-memory table (query datasets take theirs from the query).
  void AddField(const QString& name, FieldType type, int size = 0);
  // A calculated field, filled by the handler for every fetched and posted row.
  void AddCalculatedField(const QString& name, FieldType type, int size = 0,
                          bool visible = true);
  // The handler gets this dataset; its active row is the row being calculated,
  // whose calculated fields start null. It may also set data fields of that
  // row for display; such values are never written back by themselves.
  void SetCalcFields(std::function<void(Dataset&)> handler) { calcFields_ = std::move(handler); }

  // Fields of the open dataset (data fields, then calculated ones); while
  // closed, the declared fields.
  int FieldCount() const { return static_cast<int>(ActiveFields().size()); }
  const FieldDef& FieldDefAt(int index) const { return ActiveFields().at(index); }
  QStringList FieldNames() const;
  // -1 when there is none.
  int FieldIndex(const QString& name) const;
  bool HasField(const QString& name) const { return FieldIndex(name) >= 0; }
  // Throws DbError when there is no such field.
  Field FieldByName(const QString& name);
  // An invalid Field when there is none.
  Field FindField(const QString& name);
  Field FieldAt(int index) { return Field(this, index); }
  // Changes whenever the fields may have changed (every open and close, a
  // field declared) and differs between datasets: a calculated-field
  // handler resolves its field indexes once and again only when it changes.
  quint64 FieldSetId() const { return fieldSetId_; }
  // Value in the active row: SQL NULL as a null (but valid) QVariant of the
  // field's type, an unknown field as an invalid QVariant.
  QVariant FieldValue(const QString& name) const;

  // --- Opening ------------------------------------------------------------------
  bool Active() const { return state_ != DatasetState::Inactive; }
  DatasetState State() const { return state_; }
  // Runs the query and fetches its rows (an in-memory table opens empty).
  // Does nothing when open. On an error the dataset stays closed.
  void Open();
  // Drops the rows (and a pending edit). Never throws.
  void Close();
  void Reopen();
  // Runs the query again and keeps the current row's position where it can.
  void Refresh();
  // Runs a statement that returns no rows (insert, update, delete,
  // execute procedure) with the parameters; the dataset's rows stay.
  void ExecSql();
  // Rows changed by the last ExecSql().
  qint64 RowsAffected() const { return rowsAffected_; }

  // --- Rows and the current row ---------------------------------------------------
  int RecordCount() const { return static_cast<int>(rows_.size()); }
  bool IsEmpty() const { return rows_.empty(); }
  // 0-based index of the current row; -1 when there is none.
  int CurrentRow() const { return current_; }
  // Moves to a row (clamped to the rows there are).
  void SetCurrentRow(int row);
  void First();
  void Last();
  void Next();
  void Prior();
  // Moves by a number of rows; returns how far it moved.
  int MoveBy(int distance);
  bool Eof() const { return eof_; }
  bool Bof() const { return bof_; }
  // Makes the first row whose field equals the value current; false (and
  // the current row unchanged) when none does. Text compares as text,
  // numbers as numbers.
  bool Locate(const QString& field, const QVariant& value, int options = 0);

  // Any row, for grids and reports.
  QVariant Value(int row, int field) const;
  QString DisplayText(int row, int field) const;

  // --- Editing --------------------------------------------------------------------
  void SetUpdateObject(const UpdateSql* update) { update_ = update; }
  const UpdateSql* UpdateObject() const { return update_; }
  void SetGenerator(const QString& field, const QString& generator, GeneratorMode mode);

  // Edit() on an empty dataset inserts, as the windows expect.
  void Edit();
  // A new row before the current one.
  void Insert();
  // A new row after the last one.
  void Append();
  // Writes the edit (insert or modify statement, then refresh by key),
  // recalculates the row and returns to browsing. On an error the dataset
  // stays in its editing state with the values as they were.
  void Post();
  void Cancel();
  // Deletes the current row (delete statement for a query dataset).
  void Delete();
  // In-memory table: drops every row, the table stays open.
  void EmptyTable();
  bool Modified() const { return modified_; }

  // --- Event handlers ---------------------------------------------------------------
  // One handler per event, as the windows declare them. They run inside the
  // operation that raised them, and what they throw reaches its caller.
  std::function<void()> BeforeOpen;
  std::function<void()> AfterOpen;
  std::function<void()> AfterClose;
  // After every change of the current row and after every Open().
  std::function<void()> AfterScroll;
  std::function<void()> AfterPost;
  std::function<void()> AfterDelete;

 signals:
  // For table models (they never throw): the current row moved.
  void CurrentRowChanged();
  // Every row may have changed (before and after).
  void RowsAboutToBeReset();
  void RowsReset();
  void RowAboutToBeInserted(int row);
  void RowInserted(int row);
  void RowAboutToBeRemoved(int row);
  void RowRemoved(int row);
  void RowChanged(int row);

 private:
  friend class Field;
  struct ParamSlot {
    QString name;  // upper case
    QVariant value;
    bool fromMaster = false;  // filled from the master's field of that name
  };
  enum class WriteKind { Refresh, Modify, Insert, Delete };

  const std::vector<FieldDef>& ActiveFields() const;
  QVariant ActiveValue(int index) const;
  // While calculating: the value of a field of the row as it is held (text
  // of a fetched row still as its cp1250 bytes), read without a copy;
  // nullptr otherwise.
  const QVariant* CalculatingStored(int index) const {
    if (state_ != DatasetState::CalcFields || index < 0 || index >= calcBuffer_.size()) return nullptr;
    return &CalcStored(index);
  }
  void SetActiveValue(int index, const QVariant& value);
  void SetActiveString(int index, const QString& text);
  // Keeps a value converted for the field in the active row.
  void StoreActive(int index, QVariant value);
  // While a fetched row is calculated: the handler set the field.
  void MarkSetInRow(int index) {
    const size_t field = static_cast<size_t>(index);
    if (setInRow_[field]) return;
    setInRow_[field] = 1;
    setFields_.push_back(index);
  }
  // Text of the field is cut to its size (calculated fields, in-memory tables).
  bool CutsText(const FieldDef& def) const {
    return def.size > 0 && (def.kind == FieldKind::Calculated || !HasQuery());
  }
  void RebuildFieldIndex();
  void ParseParams();
  void ApplyMasterParams();
  void BindTo(db::Statement& statement, const QList<QVariant>& values) const;
  db::Statement& PreparedStatement(std::unique_ptr<db::Statement>& slot, const QString& sql);
  void RequireTransaction() const;
  void RequireActive() const;
  void CheckBrowseMode();
  // Computes the calculated fields of the values and stores them as the row.
  void Calculate(int row, QVariantList values);
  // The same for a fetched row, whose values are read where they are.
  void CalculateFetched(int row, const QVariantList& values);
  void RunCalcFields(int row);
  // Field values of the row being calculated, as stored and as callers see them.
  const QVariant& CalcStored(int index) const {
    const size_t field = static_cast<size_t>(index);
    if (!fetched_ || setInRow_[field]) return calcBuffer_[index];
    return columnOfField_[field] >= 0 ? (*fetched_)[columnOfField_[field]] : kNoValue;
  }
  static const QVariant kNoValue;  // an invalid QVariant
  QVariant CalcValue(int index) const;
  PackedRow PackCalculated();
  PackedRow Pack(const QVariantList& values);
  // A value held in a row or the calculation's buffer, as callers see it.
  QVariant Outward(int index, const QVariant& stored) const;
  void Write(WriteKind kind);
  void DrawGenerators();
  void MasterChanged();
  void NotifyDetails();
  // After the current row moved: models, details, the handler.
  void Scrolled();
  void MoveTo(int row, bool eof, bool bof);
  void StartEdit(DatasetState state, int insertAt);

  Database* database_ = nullptr;
  db::Transaction* transaction_ = nullptr;
  QString sql_;
  std::vector<ParamSlot> params_;
  Dataset* master_ = nullptr;
  std::vector<Dataset*> details_;  // datasets whose master this is
  QMetaObject::Connection databaseConnection_;

  std::vector<FieldDef> declaredData_;   // in-memory tables
  std::vector<FieldDef> declaredCalc_;
  std::vector<FieldDef> fields_;         // of the open dataset
  QHash<QString, int> fieldIndex_;       // upper-case name -> index
  std::vector<int> columnOfField_;       // query column of each data field
  std::vector<char> textFields_;         // fields whose cp1250 bytes rows keep (read per value: not bits)
  quint64 fieldSetId_ = 0;
  std::function<void(Dataset&)> calcFields_;

  std::vector<PackedRow> rows_;
  int current_ = -1;
  bool eof_ = true;
  bool bof_ = true;
  DatasetState state_ = DatasetState::Inactive;
  DatasetState stateBeforeCalc_ = DatasetState::Inactive;
  int calcRow_ = -1;
  QVariantList calcBuffer_;  // the values of calcRow_ while calculating
  // While a fetched row is calculated: its values (by columnOfField_);
  // calcBuffer_ then holds only what the handler set for the row (setInRow_,
  // listed in setFields_), so that the fetched values are neither copied nor
  // kept, and the buffer is not cleared from row to row: a field not set
  // for the row is its fetched value, or null.
  const QVariantList* fetched_ = nullptr;
  std::vector<char> setInRow_;  // read for every field of every row: not bits
  std::vector<int> setFields_;
  PackedRow::Builder builder_;

  QVariantList editBuffer_;
  QVariantList oldValues_;
  int insertAt_ = -1;
  bool modified_ = false;

  const UpdateSql* update_ = nullptr;
  struct GeneratorLink {
    QString field;
    QString generator;
    GeneratorMode mode;
  };
  std::vector<GeneratorLink> generators_;

  std::unique_ptr<db::Statement> select_;
  std::unique_ptr<db::Statement> writes_[4];
  std::unique_ptr<db::Statement> generatorQuery_;
  qint64 rowsAffected_ = 0;
};

}  // namespace platform::dataset
