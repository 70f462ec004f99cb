# Sourced by scripts/test: each fuzz target runs a fixed number of inputs
# grown from its committed seeds (new inputs go to a scratch folder, never
# into fuzz/corpus), and the tier closes with one "N passed, N failed" line.
lumo_fuzz_brief() {
  local runs=${LUMO_FUZZ_RUNS:-2000} passed=0 failed=0 t bin
  local findings="$LUMO_ROOT/build/fuzz/findings-brief"
  mkdir -p "$findings"
  for dir in "$LUMO_ROOT"/fuzz/corpus/*/; do
    t=$(basename "$dir")
    bin="$LUMO_ROOT/build/fuzz/fuzz/${t}_fuzz"
    rm -rf "$findings/$t.corpus" && mkdir -p "$findings/$t.corpus"
    if [ -x "$bin" ] && "$bin" -runs="$runs" -seed=1 -artifact_prefix="$findings/$t-" "$findings/$t.corpus" "$dir" \
      >"$findings/$t.log" 2>&1; then
      echo "fuzz $t: ok ($runs runs)"
      passed=$((passed + 1))
    else
      echo "fuzz $t: FAILED"
      grep -E 'invariant broken|ERROR|SUMMARY' "$findings/$t.log" | head -5
      failed=$((failed + 1))
    fi
  done
  echo "$passed passed, $failed failed"
  [ "$failed" -eq 0 ]
}
