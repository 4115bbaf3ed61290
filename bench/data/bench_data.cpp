// The data layer's costs against a reference server:
// - one procedure call through the layer, and the same call in bare ODBC;
// - the login's journal download of 5,000 rows into the local file.
// Run: server/start /tmp/kbench --no-demo && KESTREL_TEST_SERVER_DIR=/tmp/kbench build/bench/bench_data
#include "environment.h"

#include "data/calculation.h"
#include "data/dataconnection.h"
#include "data/odbc.h"
#include "data/state.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <cstdio>
#include <string>
#include <vector>

using data::Param;

namespace {

// The setup statements, which main runs in order inside bench_test before any benchmark. Each DROP
// comes before its CREATE, so a rerun on the same server replaces the objects. bench_call returns
// the first p_n rows of seq_1_to_100 and then sets both outputs. TER_BARCODE_LOAD returns one row
// per journal_rows row, 5,000 in all, each carrying the given date.
const char* kSetup[] = {
    "DROP PROCEDURE IF EXISTS bench_call",
    "CREATE PROCEDURE bench_call(IN p_card VARCHAR(20), IN p_n INT, OUT p_emsg VARCHAR(50), OUT p_bal DOUBLE) BEGIN "
    "  SELECT seq AS box, CONCAT(p_card, '-', seq) AS label, seq * 1.5 AS price FROM seq_1_to_100 "
    "   WHERE seq <= p_n ORDER BY seq; SET p_emsg = 'ok', p_bal = 1234.5; END",
    "DROP TABLE IF EXISTS journal_rows",
    "CREATE TABLE journal_rows AS SELECT seq AS id, CONCAT('B', LPAD(seq, 10, '0')) AS barcode FROM seq_1_to_5000",
    "DROP PROCEDURE IF EXISTS TER_BARCODE_LOAD",
    "CREATE PROCEDURE TER_BARCODE_LOAD(IN p_tdate VARCHAR(10), IN p_rid VARCHAR(10), OUT p_emsg VARCHAR(50)) BEGIN "
    "  SELECT '1234567890123456' AS CARD_NUMBER, STR_TO_DATE(p_tdate, '%Y/%m/%d') AS TDATE, barcode AS BARCODE, "
    "    id % 70 AS dr_no, '10:05:00 AM' AS dtime, 'SILVER' AS gametype, 10 AS weight, "
    "    REPEAT('0110-5,', 40) AS TPLAYED, 200 AS tq, 200 AS tamt, NULL AS WINAMT, NULL AS sp, NULL AS WYN, "
    "    NULL AS status FROM journal_rows ORDER BY id; SET p_emsg = 'ok'; END",
};

// Created in main only once the server is known to be running, used by the download benchmark, and
// reset after dataconnection::resetAll at the end of main.
std::unique_ptr<testing::TerminalEnvironment> env;

// The connection is opened once, outside the timed loop, so each iteration measures only the call.
// state.range(0) is the row count asked of bench_call: 1 or 100, from the Args below.
void BM_LayerCall(benchmark::State& state) {
    data::OdbcConnection db;
    db.open(testing::TerminalEnvironment::adminConnectionText("bench_test"), 5);
    for (auto _ : state) {
        auto r = db.call("bench_call", {Param::text("@card", "1234567890123456", 20),
                                        Param::integer("@n", static_cast<int>(state.range(0))),
                                        Param::outText("@emsg", 50), Param::outNumber("@bal")});
        // Reading the @bal output and passing it to DoNotOptimize keeps the call's result in use,
        // so the optimiser cannot drop the work.
        benchmark::DoNotOptimize(r.out("@bal").toDouble());
    }
}
// Each Arg runs the benchmark separately: once with one result row and once with 100, reported in
// microseconds.
BENCHMARK(BM_LayerCall)->Arg(1)->Arg(100)->Unit(benchmark::kMicrosecond);

// The same call written directly against ODBC: bind, execute, fetch every
// cell into rows kept in memory (as any caller that reads them must), drain,
// read the outputs.
struct BareRow {
    long long box;
    std::u16string label;
    double price;
};
// Uses the same connection class as BM_LayerCall and takes its raw handle, so opening and logging
// in stay outside the loop for both and only the call itself is compared.
void BM_BareOdbcCall(benchmark::State& state) {
    data::OdbcConnection db;
    db.open(testing::TerminalEnvironment::adminConnectionText("bench_test"), 5);
    SQLHDBC dbc = db.handle();
    const std::u16string sql = u"{call bench_call(?,?,?,?)}";
    const std::u16string card = u"1234567890123456";
    for (auto _ : state) {
        SQLHSTMT st;
        // The statement handle is allocated and freed (below) in every iteration, so its cost is
        // part of each measured call.
        SQLAllocHandle(SQL_HANDLE_STMT, dbc, &st);
        // ODBC wide-character lengths are in bytes: the 16-character card gives 16 * 2 = 32. The
        // two output indicators start as SQL_NULL_DATA and are overwritten when the driver writes
        // the outputs.
        SQLLEN cardLen = static_cast<SQLLEN>(card.size() * 2), nInd = 0, msgInd = SQL_NULL_DATA, balInd = SQL_NULL_DATA;
        SQLINTEGER n = static_cast<SQLINTEGER>(state.range(0));
        char msg[201] = {0}, bal[64] = {0};
        SQLBindParameter(st, 1, SQL_PARAM_INPUT, SQL_C_WCHAR, SQL_WVARCHAR, 20, 0, (SQLPOINTER)card.data(), 0, &cardLen);
        SQLBindParameter(st, 2, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, &n, 0, &nInd);
        SQLBindParameter(st, 3, SQL_PARAM_OUTPUT, SQL_C_CHAR, SQL_VARCHAR, 50, 0, msg, sizeof msg, &msgInd);
        // The balance is fetched as text into bal and turned into a double with atof after the
        // results are drained.
        SQLBindParameter(st, 4, SQL_PARAM_OUTPUT, SQL_C_CHAR, SQL_DOUBLE, 0, 0, bal, sizeof bal, &balInd);
        SQLExecDirectW(st, (SQLWCHAR*)sql.c_str(), SQL_NTS);
        bool first = true;
        std::vector<BareRow> rows;
        // ODBC fills output parameters only after every result set has been consumed, so
        // SQLMoreResults is called until it stops succeeding.
        do {
            SQLSMALLINT cols = 0;
            SQLNumResultCols(st, &cols);
            // first limits fetching to the first result set that has columns; any later set with
            // columns is passed over unread.
            if (cols > 0 && first) {
                first = false;
                while (SQL_SUCCEEDED(SQLFetch(st))) {
                    long long box;
                    char16_t label[64];
                    char price[32];
                    SQLLEN ind;
                    SQLGetData(st, 1, SQL_C_SBIGINT, &box, 0, &ind);
                    SQLLEN labelInd;
                    // sizeof label is 128 bytes and labelInd comes back in bytes, hence the
                    // division by 2: "1234567890123456-100" is 20 characters, labelInd 40, giving
                    // 20 char16_t.
                    SQLGetData(st, 2, SQL_C_WCHAR, label, sizeof label, &labelInd);
                    // The price arrives as text and is parsed with atof; for seq 3 the procedure
                    // gives 3 * 1.5 = 4.5.
                    SQLGetData(st, 3, SQL_C_CHAR, price, sizeof price, &ind);
                    rows.push_back({box, std::u16string(label, static_cast<size_t>(labelInd / 2)), std::atof(price)});
                }
            }
        } while (SQL_SUCCEEDED(SQLMoreResults(st)));
        benchmark::DoNotOptimize(rows.data());
        benchmark::DoNotOptimize(std::atof(bal));
        SQLFreeHandle(SQL_HANDLE_STMT, st);
    }
}
// Same arguments as BM_LayerCall, so each row count has a layer figure and a bare figure side by
// side.
BENCHMARK(BM_BareOdbcCall)->Arg(1)->Arg(100)->Unit(benchmark::kMicrosecond);

// The existing server connection is released and then reopened as admin on bench_test, so the
// download reaches the TER_BARCODE_LOAD created by kSetup. The login state is given a client id
// before the timed loop starts.
void BM_DownloadLastBookings5000(benchmark::State& state) {
    env->installLocalDatabase();
    dataconnection::OpenLocalConnection();
    dataconnection::releaseServerConnection();
    dataconnection::serverConnection().open(testing::TerminalEnvironment::adminConnectionText("bench_test"), 5);
    state::login().clientid = "A1";
    // Each iteration runs one whole download into the local file.
    for (auto _ : state) calculation::DownloadLastBookings();
    // Checked once, after the last iteration: lastten must hold exactly 5,000 rows, or the run is
    // reported as an error.
    const auto n = dataconnection::localConnection().query("SELECT COUNT(*) FROM lastten").value(0, 0).toInt();
    if (n != 5000) state.SkipWithError("the journal did not get 5,000 rows");
}
// MinTime(2.0) keeps the benchmark repeating for at least two seconds, because a single download
// takes milliseconds.
BENCHMARK(BM_DownloadLastBookings5000)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Without a running server, the program exits with code 2 before touching any database.
    if (!testing::TerminalEnvironment::serverAvailable()) {
        std::fprintf(stderr, "KESTREL_TEST_SERVER_DIR must name a running reference server (server/start DIR)\n");
        return 2;
    }
    env = std::make_unique<testing::TerminalEnvironment>();
    // Run against the mysql schema because bench_test may not exist yet; the setup statements that
    // follow run inside it.
    testing::adminExec("CREATE DATABASE IF NOT EXISTS bench_test", "mysql");
    for (const char* sql : kSetup) testing::adminExec(QString::fromUtf8(sql), "bench_test");
    // Initialize runs after the setup, so only flags decide which benchmarks run; all of them find
    // their procedures already in place.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Connections are reset before env is destroyed.
    dataconnection::resetAll();
    env.reset();
    return 0;
}
