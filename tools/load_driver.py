#!/usr/bin/python3
r"""Load driver: N simulated controllers polled by Lumovant under Wine, measured.

    /usr/bin/python3 tools/load_driver.py [--n 1,16,64,250] [--bin build/win64/bin]
        [--window 30] [--repeat R] [--settle 5] [--legacy K] [--work build/load] [--json FILE]
    /usr/bin/python3 tools/load_driver.py --show BEFORE.json AFTER.json

For each N it starts N controllers (a mix of current-generation families and,
with --legacy K, K old-generation ones) on pseudo-terminals linked as COM1..COMN
in a private Wine prefix (WORK/wineprefix, with a display of its own when
there is none), starts a copy of Lumovant.exe from --bin (so that a program
folder such as /work/baseline/bin is never written), opens one device window
per controller (the port's arrival, Yes to "Equipment found"), waits until
every controller is polled, lets it settle, and then measures over --window
seconds (R windows one after the other with --repeat R, each figure then
being the median of the windows):

  cpu        CPU time of the Lumovant process and of the prefix's wineserver
             (utime + stime from /proc/<pid>/stat), as % of one core and as
             ms of CPU per device per poll
  jitter     |period - TIME_SPAN| of each device's status polls, from the
             simulators' request times: median and p99
  latency    the program's receipt trace minus the simulator's stamp just
             after the reply's last byte, median and p99: "lat" to the
             sample stored, "shw" to the panels and the window told of it. The simulators do not pace
             bytes (a pty has no line speed), so this is already the time
             over the line time. A program without the trace shows "-".

Prints one table line per N and writes every figure to --json (default
build/artifacts/bench/load-<time>.json); --show prints saved tables. Exit 1 when a window did not open
or a device was not polled.
"""

import argparse
import configparser
import json
import os
import shutil
import signal
import statistics
import subprocess
import sys
import time

sys.dont_write_bytecode = True
TOOLS = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(TOOLS)
if TOOLS not in sys.path:
    sys.path.insert(0, TOOLS)

import wintoolrun  # noqa: E402
from loadsim import ControllerPool, PtyController  # noqa: E402

# Current-generation models of each family the program polls: LED (double and
# float), shaker, UM, PT.
MODEL_MIX = (0x0101, 0x0500, 0x0601, 0x1601, 0x1101, 0x0301)
LEGACY_INDEX = 148
LEGACY_QUERY_N = 4
MODEL_QUERY_STARTS = (0x0F9F, 0x0001)
PROGRAM_KEY = r"HKCU\Software\Lumova\Lumovant"
TRACE_VALUE = "Trace"
CLK_TCK = os.sysconf("SC_CLK_TCK")
COLUMNS = ("N", "lumo %", "wsrv %", "ms/dev/poll", "jit med", "jit p99", "lat med", "lat p99", "shw med", "shw p99",
           "polls")


def log(text):
    print("load: " + text, file=sys.stderr, flush=True)


# ---- Wine -------------------------------------------------------------------------


def wine_env(work):
    """The environment of scripts/lib/wine-env.sh for a prefix under work (and the Xvfb pid it started)."""
    script = ('export LUMO_FORCE_XVFB=1; source "%s/scripts/lib/wine-env.sh"; lumo_wine_env "%s" >/dev/null 2>&1; '
              'echo "LUMO_XVFB_PID=$LUMO_XVFB_PID"; env -0') % (ROOT, work)
    out = subprocess.run(["bash", "-c", script], stdin=subprocess.DEVNULL, capture_output=True, check=True).stdout
    first, _, rest = out.partition(b"\n")
    env = dict(item.split("=", 1) for item in rest.decode(errors="replace").split("\0") if "=" in item)
    xvfb = first.decode().partition("=")[2].strip()
    return env, int(xvfb) if xvfb else None


def wine_path(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def run_wine(env, *args, timeout=60):
    return subprocess.run(["wine", *map(str, args)], env=env, stdin=subprocess.DEVNULL, capture_output=True,
                          text=True, errors="replace", timeout=timeout)


def processes(env, *comms):
    """Pids of this prefix's processes named any of comms."""
    found = []
    prefix = ("WINEPREFIX=" + env["WINEPREFIX"]).encode()
    for pid in os.listdir("/proc"):
        if not pid.isdigit():
            continue
        try:
            with open("/proc/%s/comm" % pid) as f:
                if f.read().strip() not in comms:
                    continue
            with open("/proc/%s/environ" % pid, "rb") as f:
                if prefix in f.read().split(b"\0"):
                    found.append(int(pid))
        except OSError:
            pass
    return found


def cpu_ticks(pid):
    """utime + stime of pid in clock ticks (the fields after the parenthesised name)."""
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rpartition(")")[2].split()
    return int(fields[11]) + int(fields[12])


def other_wine_processes(env, exclude):
    """The prefix's other Windows processes (explorer.exe, services.exe, ...)."""
    names = set()
    for pid in os.listdir("/proc"):
        try:
            with open("/proc/%s/comm" % pid) as f:
                name = f.read().strip()
        except OSError:
            continue
        if name.lower().endswith(".exe"):
            names.add(name)
    return [pid for pid in processes(env, *names) if pid not in exclude]


def total_ticks(pids):
    """Ticks of every pid still there, by pid."""
    out = {}
    for pid in pids:
        try:
            out[pid] = cpu_ticks(pid)
        except (OSError, IndexError, ValueError):
            pass
    return out


def ticks_between(before, after):
    return sum(after[pid] - before[pid] for pid in after if pid in before)


# ---- The program ------------------------------------------------------------------


def copy_program(bin_dir, target):
    shutil.rmtree(target, ignore_errors=True)
    os.makedirs(target)
    for name in os.listdir(bin_dir):
        path = os.path.join(bin_dir, name)
        if os.path.isfile(path) and (name == "Lumovant.exe" or name.lower().endswith(".dll")):
            shutil.copy2(path, target)
        elif os.path.isdir(path) and name in ("Image", "ResourceDLL"):
            shutil.copytree(path, os.path.join(target, name))
    return os.path.join(target, "Lumovant.exe")


class Program:
    def __init__(self, env, exe, tool, out_path):
        self.env = env
        self.exe = exe
        self.tool = tool
        self.out = open(out_path, "wb")
        self.proc = None
        self.pid = None

    def wintool(self, *args, timeout=60):
        return wintoolrun.run(self.env, self.tool, *args, timeout=timeout)

    def start(self):
        self.proc = subprocess.Popen(["wine", self.exe], env=self.env, cwd=os.path.dirname(self.exe),
                                     stdin=subprocess.DEVNULL, stdout=self.out, stderr=subprocess.STDOUT)
        deadline = time.monotonic() + 60
        while self.wintool("window-exists", "Lumova").returncode != 0:
            if time.monotonic() > deadline or self.proc.poll() is not None:
                raise RuntimeError("the main window never appeared")
            time.sleep(0.3)
        pids = processes(self.env, "Lumovant.exe")
        if len(pids) != 1:
            raise RuntimeError("expected one Lumovant.exe process in the prefix, found %r" % pids)
        self.pid = pids[0]

    def open_ports(self, first, last):
        # About a second a port; generous for a loaded machine.
        r = self.wintool("open-ports", "Lumova", first, last, 30000, timeout=60 + 30 * (last - first + 1))
        lines = [line.split() for line in r.stdout.splitlines() if line.strip()]
        failed = [words[0] for words in lines if words[-1] == "failed"]
        if r.returncode != 0 or failed:
            opened = sum(1 for words in lines if words[-1] == "ok")
            raise RuntimeError("the device window of %s did not open, after %d opened (wintool exit %d)" %
                               (" ".join(failed) or "?", opened, r.returncode))
        titles = [t for t in self.wintool("mdi-titles", "Lumova").stdout.splitlines() if t.strip()]
        return titles

    def stop(self):
        if self.proc is None:
            return
        if self.proc.poll() is None:
            self.wintool("close", "Lumova")
            try:
                self.proc.wait(60)
            except subprocess.TimeoutExpired:
                log("the program did not end within 60 s; killed")
                if self.pid:
                    try:
                        os.kill(self.pid, signal.SIGKILL)
                    except OSError:
                        pass
                self.proc.kill()
                self.proc.wait()
        self.out.close()


# ---- Figures ----------------------------------------------------------------------


def percentile(values, p):
    if not values:
        return None
    ordered = sorted(values)
    k = min(len(ordered) - 1, max(0, int(round(p / 100.0 * (len(ordered) - 1)))))
    return ordered[k]


def request_key(controller, head):
    """What makes a request the same as another of its kind; None for a request no poll starts with.

    A current-generation poll is one request (function, start, count); the model query is not
    one. An old-generation poll starts with a query frame (n = 4 at offset 4), which the answer
    frames of its pages follow.
    """
    if controller.legacy_index is not None:
        return "query" if len(head) > 4 and head[4] == LEGACY_QUERY_N else None
    if len(head) < 6 or int.from_bytes(head[2:4], "big") in MODEL_QUERY_STARTS:
        return None
    return head[1:6]


def poll_key(controller):
    """The request the program repeats each period: the most frequent poll request."""
    counts = {}
    for _, head in controller.recorder.rx:
        key = request_key(controller, head)
        if key is not None:
            counts[key] = counts.get(key, 0) + 1
    return max(counts, key=counts.get) if counts else None


def poll_times(controller, key, t0=None, t1=None):
    return [t for t, head in controller.recorder.rx
            if request_key(controller, head) == key and (t0 is None or t0 <= t < t1)]


def read_trace(path):
    """{port: [(kind, t_ns)]} from the program's trace file, {} when there is none."""
    events = {}
    try:
        with open(path) as f:
            for line in f:
                parts = line.split()
                if len(parts) != 4 or parts[0] not in ("stored", "shown"):
                    continue
                events.setdefault(int(parts[1]), []).append((parts[0], int(parts[3])))
    except OSError:
        pass
    return events


def latencies(controller, events, t0_ns, t1_ns, kind):
    """ms from each reply's last byte to the program's next event of kind on that port."""
    stamps = [t for t, _ in controller.recorder.tx]
    out = []
    j = 0
    for k, t in events:
        if k != kind or not t0_ns <= t < t1_ns:
            continue
        while j + 1 < len(stamps) and stamps[j + 1] <= t:
            j += 1
        if j < len(stamps) and stamps[j] <= t:
            delta = (t - stamps[j]) / 1e6
            if delta < 1000:  # a reply further back is not the one this sample came from
                out.append(delta)
    return out


def fmt(value, digits=1):
    return "-" if value is None else ("%.*f" % (digits, value))


def table_line(r):
    return "%4d %7s %7s %11s %7s %7s %7s %7s %7s %7s %7d" % (
        r["n"], fmt(r["cpu_lumovant_pct"], 2), fmt(r["cpu_wineserver_pct"], 2), fmt(r["cpu_ms_per_device_poll"], 3),
        fmt(r["jitter_ms"]["median"]), fmt(r["jitter_ms"]["p99"]), fmt(r["latency_stored_ms"]["median"]),
        fmt(r["latency_stored_ms"]["p99"]), fmt(r["latency_shown_ms"]["median"]), fmt(r["latency_shown_ms"]["p99"]),
        r["polls"])


def table_header():
    return "%4s %7s %7s %11s %7s %7s %7s %7s %7s %7s %7s" % COLUMNS


# ---- One measurement --------------------------------------------------------------


def controllers_for(n, legacy):
    legacy = min(legacy, n)
    made = [PtyController(model=MODEL_MIX[i % len(MODEL_MIX)]) for i in range(n - legacy)]
    made += [PtyController(legacy_index=LEGACY_INDEX) for _ in range(legacy)]
    return made


def link_ports(env, controllers, first_com):
    dosdevices = os.path.join(env["WINEPREFIX"], "dosdevices")
    links = []
    for com, c in enumerate(controllers, first_com):
        link = os.path.join(dosdevices, "com%d" % com)
        if os.path.lexists(link):
            os.unlink(link)
        os.symlink(c.link, link)
        links.append(link)
    return links


def time_span_ms(folder):
    ini = configparser.ConfigParser(strict=False)
    try:
        ini.read(os.path.join(folder, "Config", "Setup.ini"), encoding="latin-1")
        return int(ini.get("GENERAL", "TIME_SPAN", fallback="1000"))
    except (configparser.Error, ValueError):
        return 1000


def wait_polled(controllers, first_com, timeout):
    deadline = time.monotonic() + timeout
    while True:
        now = time.time()
        late = [com for com, c in enumerate(controllers, first_com)
                if len(c.recorder.rx) < 4 or now - c.recorder.rx[-1][0] > 3.0]
        if not late:
            return
        if time.monotonic() > deadline:
            raise RuntimeError("not polled: COM%s" % ",COM".join(map(str, late[:20])))
        time.sleep(0.5)


def measure(env, args, n, tool):
    run_dir = os.path.join(args.work, "run-%d" % n)
    exe = copy_program(args.bin, os.path.join(run_dir, "Lumovant"))
    trace_path = os.path.join(run_dir, "trace.txt")
    if os.path.exists(trace_path):
        os.unlink(trace_path)
    run_wine(env, "reg", "add", PROGRAM_KEY, "/v", TRACE_VALUE, "/t", "REG_SZ", "/d", wine_path(trace_path), "/f")
    controllers = controllers_for(n, args.legacy)
    pool = ControllerPool(controllers).start()
    links = link_ports(env, controllers, args.first_com)
    program = Program(env, exe, tool, os.path.join(run_dir, "program.out"))
    try:
        program.start()
        opened_at = time.monotonic()
        titles = program.open_ports(args.first_com, args.first_com + n - 1)
        log("N=%d: %d windows open in %.0f s" % (n, len(titles), time.monotonic() - opened_at))
        wait_polled(controllers, args.first_com, 60)
        time.sleep(args.settle)
        servers = processes(env, "wineserver", "wineserver64")
        if len(servers) != 1:
            raise RuntimeError("expected one wineserver for the prefix, found %r" % servers)
        others = other_wine_processes(env, {program.pid})
        display = [args.xvfb_pid] if args.xvfb_pid else []
        windows = []
        for _ in range(args.repeat):
            t0_ns, t0 = time.time_ns(), time.monotonic()
            lumo0, ws0 = cpu_ticks(program.pid), cpu_ticks(servers[0])
            others0, display0 = total_ticks(others), total_ticks(display)
            time.sleep(args.window)
            lumo1, ws1 = cpu_ticks(program.pid), cpu_ticks(servers[0])
            others1, display1 = total_ticks(others), total_ticks(display)
            windows.append({"t0_ns": t0_ns, "t1_ns": time.time_ns(), "elapsed": time.monotonic() - t0,
                            "lumo_s": (lumo1 - lumo0) / CLK_TCK, "ws_s": (ws1 - ws0) / CLK_TCK,
                            "others_s": ticks_between(others0, others1) / CLK_TCK,
                            "display_s": ticks_between(display0, display1) / CLK_TCK if display else None})
        if args.screenshot:
            subprocess.run(["/usr/bin/import", "-window", "root", os.path.join(args.artifacts, "load-%d.png" % n)],
                           env=env, stdin=subprocess.DEVNULL, capture_output=True, timeout=60)
    finally:
        program.stop()
        pool.close()
        for link in links:
            if os.path.lexists(link):
                os.unlink(link)
        run_wine(env, "reg", "delete", PROGRAM_KEY, "/v", TRACE_VALUE, "/f")

    span = time_span_ms(os.path.dirname(exe))
    events = read_trace(trace_path)
    each = [window_figures(w, controllers, events, span, args.first_com) for w in windows]
    result = each[0] if len(each) == 1 else median_figures(each)
    result.update({
        "n": n, "legacy": min(args.legacy, n), "bin": os.path.abspath(args.bin), "time_span_ms": span,
        "windows": len(each), "each_window": each if len(each) > 1 else None,
        "latency_note": "simulator stamps after the last byte; no pacing, so the latency is over the line time",
        "models": ["legacy:%d" % c.legacy_index if c.legacy_index is not None else "0x%04X" % c.model
                   for c in controllers],
    })
    return result


def summary(values):
    return {"median": statistics.median(values) if values else None, "p99": percentile(values, 99),
            "count": len(values)}


def window_figures(w, controllers, events, span, first_com):
    """The figures of one measured window."""
    t0_ns, t1_ns, elapsed = w["t0_ns"], w["t1_ns"], w["elapsed"]
    jitter, polls = [], 0
    for c in controllers:
        times = poll_times(c, poll_key(c), t0_ns / 1e9, t1_ns / 1e9)
        polls += len(times)
        jitter += [abs((b - a) * 1000.0 - span) for a, b in zip(times, times[1:])]
    stored, shown = [], []
    for com, c in enumerate(controllers, first_com):
        stored += latencies(c, events.get(com, []), t0_ns, t1_ns, "stored")
        shown += latencies(c, events.get(com, []), t0_ns, t1_ns, "shown")
    lumo_s, ws_s = w["lumo_s"], w["ws_s"]
    return {
        "window_s": round(elapsed, 3), "polls": polls, "cpu_lumovant_s": lumo_s, "cpu_wineserver_s": ws_s,
        "cpu_lumovant_pct": 100.0 * lumo_s / elapsed, "cpu_wineserver_pct": 100.0 * ws_s / elapsed,
        "cpu_ms_per_device_poll": 1000.0 * (lumo_s + ws_s) / polls if polls else None,
        # Beside the two measured: the prefix's other processes, and the private X server that draws.
        "cpu_other_wine_pct": 100.0 * w["others_s"] / elapsed,
        "cpu_xvfb_pct": 100.0 * w["display_s"] / elapsed if w["display_s"] is not None else None,
        "jitter_ms": summary(jitter), "latency_stored_ms": summary(stored), "latency_shown_ms": summary(shown),
    }


def median_figures(each):
    """Each figure's median over the windows (a figure missing from any window stays missing)."""
    def med(values):
        return None if any(v is None for v in values) else statistics.median(values)
    out = {}
    for key, first in each[0].items():
        if isinstance(first, dict):
            out[key] = {k: med([w[key][k] for w in each]) for k in first}
        else:
            out[key] = med([w[key] for w in each])
    out["polls"] = int(out["polls"])
    return out


def show(paths):
    """The saved tables one after the other, each under its file's label."""
    print("%-16s %s" % ("label", table_header()))
    status = 0
    for path in paths:
        try:
            with open(path) as f:
                saved = json.load(f)
        except (OSError, ValueError) as e:
            log("%s: %s" % (path, e))
            status = 1
            continue
        for r in saved.get("results", []):
            print("%-16s %s" % ((r.get("label") or saved.get("label") or os.path.basename(path))[:16], table_line(r)))
    return status


def main(argv=None):
    parser = argparse.ArgumentParser(prog="load_driver.py", description=__doc__.split("\n\n")[1])
    parser.add_argument("--n", default="1,16", help="device counts, comma-separated (1..250; default 1,16)")
    parser.add_argument("--bin", default=os.path.join(ROOT, "build", "win64", "bin"),
                        help="folder of Lumovant.exe and its DLLs (default build/win64/bin)")
    parser.add_argument("--tool", default=os.path.join(ROOT, "build", "win64", "bin", "wintool.exe"),
                        help="wintool.exe to drive the windows with (default build/win64/bin/wintool.exe)")
    parser.add_argument("--window", type=float, default=30.0, help="seconds measured (default 30)")
    parser.add_argument("--repeat", type=int, default=1,
                        help="windows measured one after the other at each N; the figures are their medians")
    parser.add_argument("--settle", type=float, default=5.0, help="seconds between all polled and measuring")
    parser.add_argument("--legacy", type=int, default=0, help="how many of the N are old-generation controllers")
    parser.add_argument("--work", default=os.path.join(ROOT, "build", "load"), help="prefix and program copies")
    parser.add_argument("--artifacts", default=os.path.join(ROOT, "build", "artifacts", "bench"))
    parser.add_argument("--json", help="where the figures go (default ARTIFACTS/load-<time>.json)")
    parser.add_argument("--label", default="", help="a name kept with the figures (e.g. before, after)")
    parser.add_argument("--first-com", type=int, default=1, help="the first COM port number (default 1)")
    parser.add_argument("--use-env", action="store_true",
                        help="run in the WINEPREFIX and DISPLAY of the environment (set up, its server kept)")
    parser.add_argument("--show", nargs="+", metavar="JSON",
                        help="print the tables of figures saved earlier (e.g. before and after) and exit")
    parser.add_argument("--screenshot", action="store_true", help="keep a screenshot of each run in ARTIFACTS")
    args = parser.parse_args(argv)
    if args.show:
        return show(args.show)
    try:
        counts = [int(x) for x in args.n.split(",") if x.strip()]
    except ValueError:
        parser.error("--n takes numbers separated by commas")
    if not counts or any(not 1 <= n <= 250 for n in counts):
        parser.error("each N must be 1..250 (the program opens at most 250 device windows)")
    if not 1 <= args.first_com or args.first_com + max(counts) - 1 > 256:
        parser.error("the ports COM%d.. must end at COM256 at most" % args.first_com)
    if args.repeat < 1:
        parser.error("--repeat must be at least 1")
    if args.legacy < 0:
        parser.error("--legacy must not be negative")
    for path, what in ((os.path.join(args.bin, "Lumovant.exe"), "--bin"), (args.tool, "--tool")):
        if not os.path.isfile(path):
            parser.error("%s: %s is missing" % (what, path))
    args.work = os.path.abspath(args.work)
    os.makedirs(args.work, exist_ok=True)
    os.makedirs(args.artifacts, exist_ok=True)
    json_path = args.json or os.path.join(args.artifacts, "load-%s.json" % time.strftime("%Y%m%d-%H%M%S"))

    if args.use_env:
        missing = [name for name in ("WINEPREFIX", "DISPLAY") if not os.environ.get(name)]
        if missing:
            parser.error("--use-env needs %s" % " and ".join(missing))
        env, xvfb = dict(os.environ, WINEDEBUG=os.environ.get("WINEDEBUG") or "-all"), None
    else:
        env, xvfb = wine_env(args.work)
    args.xvfb_pid = xvfb
    results, status = [], 0
    try:
        print(table_header(), flush=True)
        for n in counts:
            try:
                r = measure(env, args, n, args.tool)
            except (RuntimeError, subprocess.TimeoutExpired, OSError) as e:
                log("N=%d: %s" % (n, e))
                status = 1
                continue
            r["label"] = args.label
            results.append(r)
            print(table_line(r), flush=True)
    finally:
        if not args.use_env:
            subprocess.run(["wineserver", "-k"], env=env, stdin=subprocess.DEVNULL, capture_output=True)
        if xvfb:
            try:
                os.kill(xvfb, signal.SIGTERM)
            except OSError:
                pass
        # Also when interrupted: the counts measured so far are kept.
        with open(json_path, "w") as f:
            json.dump({"label": args.label, "columns": COLUMNS, "results": results}, f, indent=1)
        log("figures in %s" % json_path)
    return status


if __name__ == "__main__":
    sys.exit(main())
