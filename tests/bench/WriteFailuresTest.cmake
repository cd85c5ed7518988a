# The benchmark program ends with a non-zero exit and the reason in Japanese on every write that
# fails: a project, a PDF, a workbook, an export and an archive into a folder that is not there.
# -DBENCH=qmz3-bench -DWORK=scratch folder
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
set(project "${WORK}/BENCH.SD3")
foreach(step "generate;${project};--sheets;1;--rows;20" "run;${project}")
  execute_process(COMMAND "${BENCH}" ${step} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "preparing the project failed (${step}): ${out}")
  endif()
endforeach()

set(missing "${WORK}/無いフォルダ")
set(cases
  "generate|${missing}/物件.SD3|--sheets|1|--rows|1"
  "print|${project}|--report|16|--pdf|${missing}/計算書.pdf"
  "print|${project}|--report|16|--combined|--pdf|${missing}/一式.pdf"
  "print|${project}|--report|16|--xlsx|${missing}/計算書.xlsx"
  "export|${project}|--csv|${missing}/部材.csv"
  "lha|a|${missing}/物件.LZH|${project}")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" args "${case}")
  execute_process(COMMAND "${BENCH}" ${args} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(rc EQUAL 0)
    message(SEND_ERROR "exit 0 on a failed write: ${case}\n${out}")
  endif()
  string(FIND "${out}" "保存先のフォルダがありません。" at)
  if(at EQUAL -1)
    message(SEND_ERROR "no Japanese reason: ${case}\n${out}")
  endif()
endforeach()
if(EXISTS "${missing}")
  message(SEND_ERROR "a failed write made its folder")
endif()
file(REMOVE_RECURSE "${WORK}")
