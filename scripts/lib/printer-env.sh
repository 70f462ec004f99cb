# Sourced by scripts/test: a PDF printer as the system's default print queue,
# set up before the Wine prefix is made, so that Wine takes it as its default
# printer and every page the program prints becomes a PDF file.
#   lumo_printer_env OUT_DIR
# On success exports LUMO_PRINTER (the queue, "LumoPDF"), PRINTER (the same:
# Wine takes the queue PRINTER names as its default), LUMO_PRINT_OUT (OUT_DIR,
# where each job leaves its own PDF) and LUMO_PRINTER_MODEL (the driver, for
# the end-to-end workers' own queues); otherwise LUMO_PRINTER_SKIP
# says why, and the tests that print are skipped with that reason. Starts
# cupsd when none runs and records its pid in LUMO_CUPSD_PID for
# lumo_printer_stop.

lumo_cups_running() { lpstat -r 2>/dev/null | grep -q "scheduler is running"; }

lumo_printer_env() {
  local out="$1" i model conf=/etc/cups/cups-pdf.conf
  unset LUMO_PRINTER LUMO_PRINT_OUT LUMO_PRINTER_SKIP LUMO_PRINTER_MODEL
  LUMO_CUPSD_PID=
  if ! command -v cupsd >/dev/null 2>&1 && [ ! -x /usr/sbin/cupsd ]; then
    export LUMO_PRINTER_SKIP="cups is not installed"
    return 0
  fi
  if [ "$(id -u)" -ne 0 ]; then
    export LUMO_PRINTER_SKIP="making a print queue needs root"
    return 0
  fi
  if ! lumo_cups_running; then
    mkdir -p /run/cups
    /usr/sbin/cupsd -f >/dev/null 2>&1 </dev/null &
    LUMO_CUPSD_PID=$!
    for i in $(seq 1 100); do
      lumo_cups_running && break
      sleep 0.1
    done
  fi
  if ! lumo_cups_running; then
    export LUMO_PRINTER_SKIP="cupsd does not run on this machine"
    return 0
  fi
  model=$(lpinfo -m 2>/dev/null | awk '/CUPS-PDF/ {print $1; exit}')
  if [ -z "$model" ] || [ ! -f "$conf" ]; then
    export LUMO_PRINTER_SKIP="the CUPS-PDF printer driver is not installed"
    return 0
  fi
  mkdir -p "$out"
  chmod 1777 "$out"
  # Out: where the PDFs go. Label 2: the job number in every file name, so
  # each job keeps its own file even when the titles are the same.
  sed -i -E '/^[#[:space:]]*(Out|Label)[[:space:]]/d' "$conf"
  printf 'Out %s\nLabel 2\n' "$out" >>"$conf"
  if ! lpadmin -p LumoPDF -E -v cups-pdf:/ -m "$model" >/dev/null 2>&1 || ! lpadmin -d LumoPDF >/dev/null 2>&1; then
    export LUMO_PRINTER_SKIP="the PDF print queue could not be made"
    return 0
  fi
  export LUMO_PRINTER=LumoPDF PRINTER=LumoPDF LUMO_PRINT_OUT="$out" LUMO_PRINTER_MODEL="$model"
}

lumo_printer_stop() {
  if [ -n "${LUMO_CUPSD_PID:-}" ]; then
    kill "$LUMO_CUPSD_PID" >/dev/null 2>&1 || true
    wait "$LUMO_CUPSD_PID" 2>/dev/null || true
  fi
}
