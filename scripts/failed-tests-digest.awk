# Prints what each failed test of a CTest run said, from the run's LastTest.log: the test's name,
# CTest's verdict and the test's output from googletest's "[ RUN" line on (and any sanitizer
# report before it), at most `limit` lines (default 60) a test. CI keeps only the head and the
# tail of a long run's output; printed last, this keeps the failures' own words in sight.
#   awk -v limit=60 -f scripts/failed-tests-digest.awk build/Testing/Temporary/LastTest.log
BEGIN { if (limit == "") limit = 60 }
/^[0-9]+\/[0-9]+ Test: / { name = $0; sub(/^[0-9]+\/[0-9]+ Test: /, "", name); next }
/^Output:$/ { capturing = 1; n = 0; started = 0; next }
/^<end of output>$/ { capturing = 0; next }
capturing {
  if ($0 ~ /^\[ RUN/) started = 1
  if (started || $0 ~ /Sanitizer|runtime error/) kept[n++] = $0
  next
}
/^Test / && !/^Test (time|Passed)/ && name != "" {
  printf "---- %s: %s\n", name, $0
  for (i = 0; i < n && i < limit; i++) print kept[i]
  if (n > limit) printf "... and %d lines more\n", n - limit
  name = ""
}
