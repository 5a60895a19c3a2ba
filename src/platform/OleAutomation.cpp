/*
 * Implements late-bound values and the servers CreateOleObject hands out. Office application
 * objects are TBridgeDispatch proxies: each member becomes one compact JSON line written to a
 * Python bridge process, answered by one JSON line, with objects known by integer ids the bridge
 * assigns and released when their proxy is destroyed. ADODB objects answer in-process: a recordset
 * runs its query through mdb-sql and keeps every row as text, while field objects read the
 * recordset's current row. A map keyed by lower-cased name holds servers kept running, and
 * ShutdownOleServers clears it and drops the shared bridge process.
 */
#include "platform/OleAutomation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <map>

#include "platform/Locale.h"

// ------------------------------------------------------------------ values

TOleVariant::TOleVariant(const TOleObject& V) : FKind(vObject), FObject(V.FDispatch) {}

TOleVariant TOleVariant::Error(Int64 Code)
{
    TOleVariant v;
    v.FKind = vError;
    v.FInt = Code;
    return v;
}

// Held through a shared pointer to const, so copies of a sparse variant share one element list.
struct TOleVariant::TSparse {
    Integer Rows = 0;
    Integer Cols = 0;
    std::vector<TOleArrayElement> Elements;
};

TOleVariant TOleVariant::SparseArray(Integer Rows, Integer Cols, std::vector<TOleArrayElement> Elements)
{
    TOleVariant v;
    v.FKind = vArray;
    v.FSparse = std::make_shared<const TSparse>(TSparse{Rows, Cols, std::move(Elements)});
    return v;
}

Integer TOleVariant::ArrayRows() const
{
    return FSparse ? FSparse->Rows : Integer(FArray.size());
}

// For a whole array the column count is the longest row, so rows of 2 and 5 values give 5 columns.
Integer TOleVariant::ArrayCols() const
{
    if (FSparse)
        return FSparse->Cols;
    size_t cols = 0;
    for (const auto& row : FArray)
        cols = std::max(cols, row.size());
    return Integer(cols);
}

// A whole array's 0-based indexes become 1-based positions and empty values are skipped: [[1,
// empty], [empty, "x"]] gives (1,1,1) and (2,2,"x"). A sparse array returns its stored list as it
// was given.
std::vector<TOleArrayElement> TOleVariant::Elements() const
{
    if (FSparse)
        return FSparse->Elements;
    std::vector<TOleArrayElement> out;
    for (size_t r = 0; r < FArray.size(); ++r)
        for (size_t c = 0; c < FArray[r].size(); ++c)
            if (!FArray[r][c].IsEmpty())
                out.push_back({Integer(r + 1), Integer(c + 1), FArray[r][c]});
    return out;
}

// A double truncates toward zero (2.9 gives 2, -2.9 gives -2); text is trimmed and gives 0 when it
// does not parse; every other kind returns FInt, which is 0 or 1 for Boolean and 0 for empty,
// object and array.
Int64 TOleVariant::ToInt() const
{
    switch (FKind) {
    case vDouble: return Int64(FDouble);
    case vString: return FString.trimmed().toLongLong();
    default: return FInt;
    }
}

double TOleVariant::ToDouble() const
{
    switch (FKind) {
    case vDouble: return FDouble;
    case vString: return FString.trimmed().toDouble();
    default: return double(FInt);
    }
}

QString TOleVariant::ToString() const
{
    switch (FKind) {
    case vBool: return FInt != 0 ? QStringLiteral("True") : QStringLiteral("False");
    case vInt: return QString::number(FInt);
    case vDouble: {
        // Fifteen significant digits write whole numbers without decimals (3.0 gives "3"); the
        // point is then swapped, so 2.5 gives "2,5" where the separator is a comma.
        QString s = QString::number(FDouble, 'g', 15);
        s.replace(QLatin1Char('.'), FormatSettings().DecimalSeparator);
        return s;
    }
    case vString: return FString;
    default: return QString();
    }
}

TOleObject TOleVariant::ToObject() const
{
    // Any value that is not an object gives a null TOleObject, whose members then throw.
    return FKind == vObject ? TOleObject(FObject) : TOleObject();
}

TOleVariant TOleObject::Get(const QString& Name, const std::vector<TOleVariant>& Args) const
{
    // Each member throws on a null object before delegating, naming the member in the message.
    if (!FDispatch)
        throw EOleException(QStringLiteral("Variant is not an object: ") + Name);
    return FDispatch->Get(Name, Args);
}

TOleObject TOleObject::GetObject(const QString& Name, const std::vector<TOleVariant>& Args) const
{
    // A result that is not an object gives a null object here, not an exception.
    return Get(Name, Args).ToObject();
}

void TOleObject::Set(const QString& Name, const TOleVariant& Value) const
{
    if (!FDispatch)
        throw EOleException(QStringLiteral("Variant is not an object: ") + Name);
    FDispatch->Set(Name, Value);
}

TOleVariant TOleObject::Call(const QString& Name, const std::vector<TOleVariant>& Args) const
{
    if (!FDispatch)
        throw EOleException(QStringLiteral("Variant is not an object: ") + Name);
    return FDispatch->Call(Name, Args);
}

TOleObject TOleObject::CallObject(const QString& Name, const std::vector<TOleVariant>& Args) const
{
    return Call(Name, Args).ToObject();
}

// ----------------------------------------------------- office suite bridge

namespace {

// The bridge script, written once per program run from the resources.
QString BridgeScript()
{
    // The interpreter needs a real file, so the script is copied out of the resources into a
    // temporary folder; a failed copy leaves path empty, the next call retries, and Start reports
    // the suite as not installed.
    static QTemporaryDir dir;
    static QString path;
    if (path.isEmpty() && dir.isValid()) {
        const QString p = dir.filePath(QStringLiteral("office_bridge.py"));
        if (QFile::copy(QStringLiteral(":/office/office_bridge.py"), p))
            path = p;
    }
    return path;
}

// The Python interpreter that has the office suite's bridge module: the
// system's, where the distribution installs it, else the first on the path.
QString Interpreter()
{
    // The fixed path is tried first; findExecutable gives empty text when python3 is not on the
    // path, which the isEmpty test skips.
    for (const QString& p : {QStringLiteral("/usr/bin/python3"), QStandardPaths::findExecutable(QStringLiteral("python3"))})
        if (!p.isEmpty() && QFileInfo(p).isExecutable())
            return p;
    return QString();
}

// One office process serves every application object of the program; it
// starts with the first and ends when the program ends.
class TBridgeProcess {
public:
    ~TBridgeProcess() { Stop(); }

    void Stop()
    {
        // End of input ends the bridge, which closes the office suite.
        if (FProcess.state() == QProcess::NotRunning)
            return;
        FProcess.closeWriteChannel();
        // Up to 30 seconds for the suite to close, then a kill; the last wait lets the kill take
        // effect.
        if (!FProcess.waitForFinished(30000))
            FProcess.kill();
        FProcess.waitForFinished(5000);
    }

    bool Start(QString& Error)
    {
        const QString python = Interpreter(), script = BridgeScript();
        // soffice must be on the path as well, though the bridge is what starts it.
        if (python.isEmpty() || script.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty()) {
            Error = QStringLiteral("office suite not installed");
            return false;
        }
        // Static, so every bridge started in this run gets the same profile folder; when it could
        // not be made, an empty argument is passed.
        static QTemporaryDir profile;
        FProcess.setProcessChannelMode(QProcess::SeparateChannels);
        FProcess.start(python, {script, profile.isValid() ? profile.path() : QString()});
        if (!FProcess.waitForStarted(10000)) {
            Error = FProcess.errorString();
            return false;
        }
        // The bridge's first line, waited on up to three minutes while the suite comes up, must
        // carry a value; otherwise its error, or "no answer", is returned and the process stopped.
        const QJsonObject first = ReadAnswer(180000);
        if (!first.contains(QStringLiteral("value"))) {
            Error = first.value(QStringLiteral("error")).toString(QStringLiteral("no answer"));
            Stop();
            return false;
        }
        return true;
    }

    // Requests and answers strictly alternate, one line each. A failed read returns an object
    // holding only an error instead of throwing.
    QJsonObject Request(const QJsonObject& Req)
    {
        if (FProcess.state() != QProcess::Running)
            throw EOleException(QStringLiteral("The automation server has ended"));
        FProcess.write(QJsonDocument(Req).toJson(QJsonDocument::Compact) + '\n');
        FProcess.waitForBytesWritten(10000);
        return ReadAnswer(120000);
    }

    bool Running() const { return FProcess.state() == QProcess::Running; }

private:
    QJsonObject ReadAnswer(int TimeoutMs)
    {
        // Loops until a whole line is buffered, so data left after the process ended is still
        // read; an ended process with nothing buffered, or a timed-out wait without a full line,
        // gives an error object.
        while (!FProcess.canReadLine()) {
            if (FProcess.state() != QProcess::Running && FProcess.bytesAvailable() == 0)
                return {{QStringLiteral("error"), QStringLiteral("The automation server has ended")}};
            if (!FProcess.waitForReadyRead(TimeoutMs) && !FProcess.canReadLine())
                return {{QStringLiteral("error"), QStringLiteral("The automation server does not answer")}};
        }
        // A line that is not a JSON object gives an empty object: Start then reports "no answer"
        // and Send returns an empty value.
        return QJsonDocument::fromJson(FProcess.readLine()).object();
    }

    QProcess FProcess;
};

std::shared_ptr<TBridgeProcess>& SharedBridge()
{
    // The single bridge pointer is reached by Bridge, the post routine and ShutdownOleServers
    // alike.
    static std::shared_ptr<TBridgeProcess> bridge;
    return bridge;
}

// The office process, started when none runs.
std::shared_ptr<TBridgeProcess> Bridge(QString& Error)
{
    std::shared_ptr<TBridgeProcess>& b = SharedBridge();
    // Proxies hold their own shared pointers, so replacing b leaves older proxies on the ended
    // process, whose Running() is false.
    if (b && b->Running())
        return b;
    b = std::make_shared<TBridgeProcess>();
    if (!b->Start(Error)) {
        b.reset();
        return nullptr;
    }
    // Ended with the application, before Qt goes.
    static bool hooked = false;
    // The routine runs as the QCoreApplication is destroyed; the reset drops the program's
    // reference, and the process stops once no proxy holds it either.
    if (!hooked && QCoreApplication::instance() != nullptr) {
        hooked = true;
        qAddPostRoutine([] { SharedBridge().reset(); });
    }
    return b;
}

// Declared ahead because Send calls ToJson, while ToJson needs the complete TBridgeDispatch for
// its cast.
QJsonValue ToJson(const TOleVariant& V);

class TBridgeDispatch : public TOleDispatch {
public:
    TBridgeDispatch(std::shared_ptr<TBridgeProcess> P, Integer Id) : FProcess(std::move(P)), FId(Id) {}
    // The release goes only while the process runs, since Request throws otherwise; its answer is
    // read and discarded.
    ~TBridgeDispatch() override
    {
        if (FProcess->Running())
            FProcess->Request({{QStringLiteral("op"), QStringLiteral("release")}, {QStringLiteral("obj"), FId}});
    }
    Integer Id() const { return FId; }

    TOleVariant Get(const QString& Name, const std::vector<TOleVariant>& Args) override
    {
        return Send(QStringLiteral("get"), Name, Args);
    }
    void Set(const QString& Name, const TOleVariant& Value) override { Send(QStringLiteral("set"), Name, {Value}); }
    TOleVariant Call(const QString& Name, const std::vector<TOleVariant>& Args) override
    {
        return Send(QStringLiteral("call"), Name, Args);
    }

private:
    // Set sends its value as a one-element argument list and ignores the result; an answer
    // carrying error is raised as EOleException.
    TOleVariant Send(const QString& Op, const QString& Name, const std::vector<TOleVariant>& Args)
    {
        QJsonArray args;
        for (const TOleVariant& a : Args)
            args.append(ToJson(a));
        const QJsonObject answer = FProcess->Request(
            {{QStringLiteral("op"), Op}, {QStringLiteral("obj"), FId}, {QStringLiteral("name"), Name}, {QStringLiteral("args"), args}});
        if (answer.contains(QStringLiteral("error")))
            throw EOleException(answer.value(QStringLiteral("error")).toString());
        return FromJson(answer.value(QStringLiteral("value")));
    }
    // JSON has one number kind, so every number comes back as vDouble, even an integer sent as
    // vInt. An object is a sparse array when it has cells, a new proxy sharing this process when
    // it has obj, and otherwise an error value from its error field.
    TOleVariant FromJson(const QJsonValue& J)
    {
        switch (J.type()) {
        case QJsonValue::Bool: return TOleVariant(J.toBool());
        case QJsonValue::Double: {
            const double d = J.toDouble();
            return TOleVariant(d);
        }
        case QJsonValue::String: return TOleVariant(J.toString());
        case QJsonValue::Array: {
            std::vector<std::vector<TOleVariant>> rows;
            for (const QJsonValue& r : J.toArray()) {
                std::vector<TOleVariant> row;
                // An element that is not an array reads as an empty row.
                for (const QJsonValue& c : r.toArray())
                    row.push_back(FromJson(c));
                rows.push_back(std::move(row));
            }
            return TOleVariant(std::move(rows));
        }
        case QJsonValue::Object: {
            const QJsonObject o = J.toObject();
            if (o.contains(QStringLiteral("cells"))) {
                std::vector<TOleArrayElement> elements;
                for (const QJsonValue& e : o.value(QStringLiteral("cells")).toArray()) {
                    const QJsonArray a = e.toArray();
                    // Each cell is [row, col, value], the same form ToJson writes.
                    elements.push_back({a.at(0).toInt(), a.at(1).toInt(), FromJson(a.at(2))});
                }
                return TOleVariant::SparseArray(o.value(QStringLiteral("rows")).toInt(),
                                                o.value(QStringLiteral("cols")).toInt(), std::move(elements));
            }
            if (o.contains(QStringLiteral("obj")))
                return TOleVariant(TOleObject(std::make_shared<TBridgeDispatch>(FProcess, o.value(QStringLiteral("obj")).toInt())));
            return TOleVariant::Error(o.value(QStringLiteral("error")).toInteger());
        }
        default: return TOleVariant();
        }
    }

    std::shared_ptr<TBridgeProcess> FProcess;
    Integer FId;
};

QJsonValue ToJson(const TOleVariant& V)
{
    switch (V.Kind()) {
    case TOleVariant::vBool: return V.ToBool();
    // Integers go as doubles, exact up to 2^53.
    case TOleVariant::vInt: return double(V.ToInt());
    case TOleVariant::vDouble: return V.ToDouble();
    case TOleVariant::vString: return V.ToString();
    case TOleVariant::vObject:
        // Only a bridge proxy travels, as its id; ADODB objects, like empty and error values,
        // become JSON null.
        if (auto* b = dynamic_cast<TBridgeDispatch*>(V.ToObject().Dispatch()))
            return QJsonObject{{QStringLiteral("obj"), b->Id()}};
        return QJsonValue();
    case TOleVariant::vArray: {
        if (V.IsSparse()) {
            QJsonArray cells;
            for (const TOleArrayElement& e : V.Elements())
                cells.append(QJsonArray{e.Row, e.Col, ToJson(e.Value)});
            return QJsonObject{{QStringLiteral("rows"), V.ArrayRows()},
                               {QStringLiteral("cols"), V.ArrayCols()},
                               {QStringLiteral("cells"), cells}};
        }
        QJsonArray rows;
        for (const auto& r : V.Array()) {
            QJsonArray row;
            for (const TOleVariant& c : r)
                row.append(ToJson(c));
            rows.append(row);
        }
        return rows;
    }
    default: return QJsonValue();
    }
}

// ------------------------------------------------------- Access databases

// "ADODB.Connection": Open takes a connection text whose DBQ names the file.
class TAdoConnection : public TOleDispatch {
public:
    QString FileName;
    bool Opened = false;

    TOleVariant Get(const QString& Name, const std::vector<TOleVariant>&) override
    {
        throw EOleException(QStringLiteral("Unknown name ") + Name);
    }
    void Set(const QString& Name, const TOleVariant&) override { throw EOleException(QStringLiteral("Unknown name ") + Name); }
    TOleVariant Call(const QString& Name, const std::vector<TOleVariant>& Args) override
    {
        if (Name == QLatin1String("Open")) {
            const QString text = Args.empty() ? QString() : Args[0].ToString();
            // Matched without case up to the next semicolon: "Driver=x;DBQ=/d/a.mdb;PWD=y" gives
            // "/d/a.mdb". With no DBQ the name is empty, and the exists check throws.
            const qsizetype p = text.indexOf(QLatin1String("DBQ="), 0, Qt::CaseInsensitive);
            FileName = p < 0 ? QString() : text.mid(p + 4).section(QLatin1Char(';'), 0, 0);
            if (!QFileInfo::exists(FileName))
                throw EOleException(QStringLiteral("Could not find file '%1'.").arg(FileName));
            Opened = true;
            return {};
        }
        if (Name == QLatin1String("Close")) {
            // Closing clears only the flag; a recordset opened afterwards throws.
            Opened = false;
            return {};
        }
        throw EOleException(QStringLiteral("Unknown name ") + Name);
    }
};

// Declared ahead so fields can point back at the recordset they read.
class TAdoRecordSet;

// One field of the current record.
class TAdoField : public TOleDispatch {
public:
    // Holds a raw pointer and a 0-based column, reading whichever row is current when asked: a
    // field taken before MoveNext shows the next record after it.
    TAdoField(TAdoRecordSet* R, Integer I) : FRecords(R), FIndex(I) {}
    TOleVariant Get(const QString& Name, const std::vector<TOleVariant>& Args) override;
    void Set(const QString& Name, const TOleVariant&) override { throw EOleException(QStringLiteral("Unknown name ") + Name); }
    TOleVariant Call(const QString& Name, const std::vector<TOleVariant>& Args) override { return Get(Name, Args); }

private:
    TAdoRecordSet* FRecords;
    Integer FIndex;
};

class TAdoFields : public TOleDispatch {
public:
    explicit TAdoFields(TAdoRecordSet* R) : FRecords(R) {}
    TOleVariant Get(const QString& Name, const std::vector<TOleVariant>& Args) override;
    void Set(const QString& Name, const TOleVariant&) override { throw EOleException(QStringLiteral("Unknown name ") + Name); }
    TOleVariant Call(const QString& Name, const std::vector<TOleVariant>& Args) override { return Get(Name, Args); }

private:
    TAdoRecordSet* FRecords;
};

// "ADODB.RecordSet": Open runs the query with mdb-sql and keeps the rows.
class TAdoRecordSet : public TOleDispatch {
public:
    std::shared_ptr<TAdoConnection> Connection;
    QStringList Names;
    std::vector<QStringList> Rows;
    // A 0-based index into Rows; equal to Rows.size() past the last record.
    std::size_t Current = 0;

    TOleVariant Get(const QString& Name, const std::vector<TOleVariant>& Args) override
    {
        if (Name == QLatin1String("Fields")) {
            auto fields = TOleObject(std::make_shared<TAdoFields>(this));
            // Fields with an argument is shorthand for Fields.Item of that argument.
            return Args.empty() ? TOleVariant(fields) : fields.Get(QStringLiteral("Item"), Args);
        }
        if (Name == QLatin1String("RecordCount"))
            return TOleVariant(Int64(Rows.size()));
        if (Name == QLatin1String("Eof"))
            return TOleVariant(Current >= Rows.size());
        throw EOleException(QStringLiteral("Unknown name ") + Name);
    }
    void Set(const QString& Name, const TOleVariant& Value) override
    {
        if (Name != QLatin1String("ActiveConnection"))
            throw EOleException(QStringLiteral("Unknown name ") + Name);
        // Only a connection from CreateOleObject passes the cast; any other value leaves
        // Connection null and throws.
        Connection = std::dynamic_pointer_cast<TAdoConnection>(Value.ToObject().Shared());
        if (!Connection)
            throw EOleException(QStringLiteral("The connection is not valid"));
    }
    TOleVariant Call(const QString& Name, const std::vector<TOleVariant>& Args) override
    {
        if (Name == QLatin1String("Open")) {
            Open(Args.empty() ? QString() : Args[0].ToString());
            return {};
        }
        if (Name == QLatin1String("MoveNext")) {
            // Stops at the end, so further MoveNext calls keep Eof true.
            if (Current < Rows.size())
                ++Current;
            return {};
        }
        if (Name == QLatin1String("Close")) {
            // Close keeps the connection, so Open can run another query.
            Rows.clear();
            Names.clear();
            Current = 0;
            return {};
        }
        // Any other name is answered as a property, so calling Eof works like getting it.
        return Get(Name, Args);
    }

private:
    void Open(const QString& SQL);
};

void TAdoRecordSet::Open(const QString& SQL)
{
    // The SQL plus a go line goes to mdb-sql's input, with the unit separator handed to it on the
    // command line; after at most two minutes, the first output line gives the field names and the
    // rest the records.
    if (!Connection || !Connection->Opened)
        throw EOleException(QStringLiteral("Operation is not allowed when the object is closed."));
    const QString program = QStandardPaths::findExecutable(QStringLiteral("mdb-sql"));
    if (program.isEmpty())
        throw EOleSysError(QStringLiteral("Access database driver (mdb-sql) not found"));
    // Fields are separated by the unit separator, which texts do not hold.
    const QChar sep(0x1F);
    QProcess p;
    p.start(program, {QStringLiteral("-P"), QStringLiteral("-F"), QStringLiteral("-d"), QString(sep), Connection->FileName});
    if (!p.waitForStarted(10000))
        throw EOleSysError(QStringLiteral("Access database driver (mdb-sql) not found"));
    p.write((SQL + QStringLiteral("\ngo\n")).toUtf8());
    p.closeWriteChannel();
    if (!p.waitForFinished(120000)) {
        p.kill();
        throw EOleException(QStringLiteral("The query did not finish"));
    }
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    const QString err = QString::fromUtf8(p.readAllStandardError()).trimmed();
    QStringList lines = out.split(QLatin1Char('\n'));
    // Trailing empty lines are dropped so the final newline makes no empty record; no lines at all
    // throws, with the error output when it holds anything.
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    if (lines.isEmpty())
        throw EOleException(err.isEmpty() ? QStringLiteral("The query gave no result") : err);
    Names = lines.takeFirst().split(sep);
    Rows.clear();
    // A text with a line break goes on on the next line: a line continues
    // the record before it while that record lacks fields, and also when it
    // holds no separator although the records have several fields (the rest
    // of a last field). A record ends only when the next one begins.
    QStringList pending;
    bool started = false;
    for (const QString& line : lines) {
        QStringList parts = line.split(sep);
        // With fields A, B, C: "1␟x" starts a record; "y␟z" continues it, as it holds two fields,
        // giving [1, "x\ny", z]; "tail" has no separator, so z becomes "z\ntail"; "2␟p␟q" then
        // starts the next record. With one field every line starts a record.
        const bool continues = started && (pending.size() < Names.size() || (parts.size() == 1 && Names.size() > 1));
        if (continues) {
            pending.last() += QLatin1Char('\n') + parts.takeFirst();
            pending += parts;
        } else {
            if (started)
                Rows.push_back(pending);
            pending = parts;
            started = true;
        }
    }
    // The last record is pushed here, as none follows to end it.
    if (started)
        Rows.push_back(pending);
    Current = 0;
}

TOleVariant TAdoFields::Get(const QString& Name, const std::vector<TOleVariant>& Args)
{
    if (Name == QLatin1String("Count"))
        return TOleVariant(Int64(FRecords->Names.size()));
    if (Name == QLatin1String("Item")) {
        // A 0-based index; none, or one out of range, throws.
        const Integer i = Args.empty() ? -1 : Integer(Args[0].ToInt());
        if (i < 0 || i >= FRecords->Names.size())
            throw EOleException(QStringLiteral("Item cannot be found in the collection."));
        return TOleVariant(TOleObject(std::make_shared<TAdoField>(FRecords, i)));
    }
    throw EOleException(QStringLiteral("Unknown name ") + Name);
}

TOleVariant TAdoField::Get(const QString& Name, const std::vector<TOleVariant>&)
{
    // Works past the last record too; an index out of range gives empty text.
    if (Name == QLatin1String("Name"))
        return TOleVariant(FRecords->Names.value(FIndex));
    const bool atRecord = FRecords->Current < FRecords->Rows.size();
    const QString value = atRecord ? FRecords->Rows[FRecords->Current].value(FIndex) : QString();
    if (Name == QLatin1String("Value"))
        return value.isEmpty() ? TOleVariant() : TOleVariant(value);
    if (Name == QLatin1String("ActualSize"))
        return TOleVariant(Int64(value.toUtf8().size()));
    throw EOleException(QStringLiteral("Unknown name ") + Name);
}

std::map<QString, TOleObject>& Running()
{
    // Keyed by the lower-cased name; holding a TOleObject keeps its proxy, and with it the bridge
    // process, alive.
    static std::map<QString, TOleObject> running;
    return running;
}

} // namespace

TOleObject CreateOleObject(const QString& ProgID)
{
    // Names match without case. For the office names a create request goes to the shared bridge,
    // whose answer must carry an object id as a number; mdb-sql is looked for only when a
    // recordset opens.
    const QString id = ProgID.toLower();
    if (id == QLatin1String("excel.application") || id == QLatin1String("word.application")) {
        QString error;
        const std::shared_ptr<TBridgeProcess> process = Bridge(error);
        if (!process)
            throw EOleSysError(QStringLiteral("Invalid class string: %1 (%2)").arg(ProgID, error));
        const QJsonObject answer = process->Request(
            {{QStringLiteral("op"), QStringLiteral("create")}, {QStringLiteral("args"), QJsonArray{id}}});
        const QJsonValue app = answer.value(QStringLiteral("value")).toObject().value(QStringLiteral("obj"));
        if (!app.isDouble())
            throw EOleSysError(QStringLiteral("Invalid class string: %1 (%2)")
                                   .arg(ProgID, answer.value(QStringLiteral("error")).toString()));
        return TOleObject(std::make_shared<TBridgeDispatch>(process, app.toInt()));
    }
    if (id == QLatin1String("adodb.connection"))
        return TOleObject(std::make_shared<TAdoConnection>());
    if (id == QLatin1String("adodb.recordset"))
        return TOleObject(std::make_shared<TAdoRecordSet>());
    throw EOleSysError(QStringLiteral("Invalid class string: ") + ProgID);
}

bool GetActiveOleObject(const QString& ProgID, TOleObject& Server)
{
    auto it = Running().find(ProgID.toLower());
    if (it == Running().end())
        return false;
    Server = it->second;
    return true;
}

void KeepOleServer(const QString& ProgID, const TOleObject& Server)
{
    // Replaces any server kept under the same name.
    Running()[ProgID.toLower()] = Server;
}

void ReleaseOleServer(const QString& ProgID)
{
    Running().erase(ProgID.toLower());
}

void ShutdownOleServers()
{
    // Clearing first destroys the kept proxies while the process still runs, so they can release
    // their objects; the reset then stops it unless a proxy elsewhere still holds it.
    Running().clear();
    SharedBridge().reset();
}
