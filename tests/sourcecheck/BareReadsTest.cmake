# The read check of cmake/CheckSources.cmake over a small tree: it names every bare read by file
# and line (a next() on a Statement declared in the file, through auto, or as a member of a header;
# a fetch() that is no switch's subject) and passes what reads through forEachRow() or a switch,
# the next() of other classes, and src/db itself.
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
             "tests/x/Lambda.cpp:2:")
list(SORT named)
list(SORT expected)
if(NOT named STREQUAL expected)
  message(FATAL_ERROR "the check named\n  ${named}\ninstead of\n  ${expected}\n${out}")
endif()
message(STATUS "Every bare read named, nothing else")
