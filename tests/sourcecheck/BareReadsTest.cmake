# The read check of cmake/CheckSources.cmake over a small tree: it names every bare read by file
# and line (a next() on a Statement declared in the file, through auto, or as a member of a header;
# a fetch() that is no switch's subject, whatever it is called on and in a lambda too; a default:
# in a switch over fetch(); a row loop's result cast away; a Recordset loop without its failed();
# a look-up in src read with value() at once or before its failed()) and passes what reads through forEachRow() or a
# switch over all three, the next() of other classes, look-ups asked for failed() first, look-ups
# read at once in tests, and src/db itself.
#   cmake -DCHECK_SCRIPT=<cmake/CheckSources.cmake> -DWORK=<scratch folder> -P BareReadsTest.cmake
file(REMOVE_RECURSE "${WORK}")
file(WRITE "${WORK}/src/x/Reads.cpp" [=[
void f(db::Connection &c)
{
    db::Statement st = c.prepare(u"SELECT 1"_s);
    const db::Fetch first = st.fetch();
    switch (st.fetch()) {
    case db::Fetch::Row:
    case db::Fetch::End:
    case db::Fetch::Failed:
        break;
    }
    if (st.fetch() == db::Fetch::Row) {
    }
    auto q = c.prepare(u"SELECT 2"_s);
    while (q.isValid() && q.next()) {
    }
    if (!q.forEachRow([&] { use(q.value(0)); })) {
    }
    QDirIterator it(u"."_s);
    it.next();
}
]=])
file(WRITE "${WORK}/src/x/Cursor.h" [=[
class Cursor
{
    db::Statement m_cursor;
};
]=])
file(WRITE "${WORK}/src/x/Derived.cpp" [=[
void Derived::step()
{
    m_hasRow = m_cursor.next();
}
]=])
file(WRITE "${WORK}/tests/x/Lambda.cpp" [=[
const auto each = [](db::Statement &s) {
    while (s.next()) {
    }
};
]=])
file(WRITE "${WORK}/src/x/Shapes.cpp" [=[
bool g(db::Connection &c, db::Recordset &rs)
{
    if (c.prepare(u"SELECT 1"_s).fetch() == db::Fetch::Row) {
    }
    const auto more = [](auto &s) { return s.fetch() != db::Fetch::End; };
    db::Statement st = c.prepare(u"SELECT 2"_s);
    switch (st.fetch()) {
    case db::Fetch::Row:
        switch (kind) {
        default:
            break;
        }
        break;
    default:
        break;
    }
    (void)st.forEachRow([&] { use(st.value(0)); });
    static_cast<void>(rs.walkFromFirst([](db::Recordset &r) { use(r); }));
    for (rs.moveFirst(); !rs.isEOF(); rs.moveNext()) {
        use(rs);
    }
    db::Recordset other;
    for (int n = 0; n < 3 && other.hasRow(); ++n, other.moveNext()) {
        use(other);
    }
    if (other.failed()) {
        return false;
    }
    const QVariant n = c.scalar(u"SELECT count(*) FROM "_s + db::quoteIdentifier(u"t"_s)).value();
    for (const db::ColumnInfo &i : c.columns(name(u"t"_s))
                                       .value()) {
    }
    const db::Lookup<bool> there = c.hasTable(u"t"_s);
    if (there.failed() || !there.value()) {
        return false;
    }
    const db::Lookup<QVariant> count = c.scalar(u"SELECT 1"_s);
    use(count.value());
    return more(st);
}
]=])
file(WRITE "${WORK}/tests/x/Asked.cpp" [=[
TEST(X, Y)
{
    EXPECT_EQ(c.scalar(u"SELECT count(*) FROM t"_s).value().toInt(), 1);
}
]=])
file(WRITE "${WORK}/src/db/Statement.cpp" [=[
Fetch Statement::fetch()
{
    Statement &st = *this;
    return st.next() ? Fetch::Row : Fetch::End;
}
]=])
execute_process(COMMAND ${CMAKE_COMMAND} -DQMZ3_SOURCE_DIR=${WORK} -DQMZ3_CHECK=reads -P ${CHECK_SCRIPT}
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(out "${out}${err}")
if(result EQUAL 0)
  message(FATAL_ERROR "the check passed a tree with bare reads:\n${out}")
endif()
string(REGEX MATCHALL "[a-z/A-Z]+\\.(cpp|h):[0-9]+:" named "${out}")
set(expected "src/x/Derived.cpp:3:" "src/x/Reads.cpp:4:" "src/x/Reads.cpp:11:" "src/x/Reads.cpp:14:"
             "tests/x/Lambda.cpp:2:" "src/x/Shapes.cpp:3:" "src/x/Shapes.cpp:5:" "src/x/Shapes.cpp:14:"
             "src/x/Shapes.cpp:17:" "src/x/Shapes.cpp:18:" "src/x/Shapes.cpp:19:" "src/x/Shapes.cpp:29:"
             "src/x/Shapes.cpp:30:" "src/x/Shapes.cpp:38:")
list(SORT named)
list(SORT expected)
if(NOT named STREQUAL expected)
  message(FATAL_ERROR "the check named\n  ${named}\ninstead of\n  ${expected}\n${out}")
endif()
message(STATUS "Every bare read named, nothing else")
