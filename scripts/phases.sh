# Times the phases of a script: `phase NAME COMMAND...` runs the command and records its wall
# time and the CPU time (user + system) of everything it ran; `phase_report` prints the table.
# Sourced by scripts/test. A failing phase prints the table so far before the script stops.

phase_names=()
phase_rows=()

# The CPU seconds (user, system) of this shell's finished children, from /proc (clock ticks).
phase_cpu() {
  local stat ticks
  stat=$(cat "/proc/$$/stat")
  stat=${stat##*) }
  ticks=$(getconf CLK_TCK)
  # After the command name the fields start at the third: cutime and cstime (16, 17) are 13, 14.
  read -r -a f <<<"$stat"
  echo "${f[13]} ${f[14]} $ticks"
}

phase() {
  local name=$1
  shift
  local start end before after rc=0
  start=$(date +%s.%N)
  before=$(phase_cpu)
  "$@" || rc=$?
  end=$(date +%s.%N)
  after=$(phase_cpu)
  phase_names+=("$name")
  phase_rows+=("$(awk -v s="$start" -v e="$end" -v b="$before" -v a="$after" 'BEGIN {
    split(b, x, " "); split(a, y, " ");
    u = (y[1] - x[1]) / y[3]; k = (y[2] - x[2]) / y[3];
    printf "%9.1f %9.1f %9.1f %9.1f", e - s, u, k, u + k }')")
  if [ "$rc" -ne 0 ]; then
    phase_report
    echo "phase '$name' failed (exit $rc)" >&2
    exit "$rc"
  fi
}

phase_report() {
  local i
  echo
  printf '%-20s %9s %9s %9s %9s\n' phase "wall s" "user s" "sys s" "cpu s"
  for i in "${!phase_names[@]}"; do
    printf '%-20s %s\n' "${phase_names[$i]}" "${phase_rows[$i]}"
  done
  awk '{ w += $(NF-3); c += $NF } END { printf "%-20s %9.1f %29.1f\n", "total", w, c }' \
    < <(for r in "${phase_rows[@]}"; do echo "x $r"; done)
}
