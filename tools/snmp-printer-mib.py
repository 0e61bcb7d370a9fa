#!/usr/bin/env python3
"""pass_persist handler of the private SNMP agent: serves the simulated printer's MIB.

The MIB is read from a data file in snmpwalk's numeric form (`snmpwalk -On`), one value a line:
    .1.3.6.1.2.1.25.2.3.1.5.1 = INTEGER: 640
Every object identifier asked (get or getnext) is appended to the log file, one "get OID" or
"getnext OID" a line, so that tests can see which requests reached the agent.

    snmp-printer-mib.py DATA_FILE LOG_FILE ENTERPRISE ROOT

ENTERPRISE replaces the private-enterprise arc written in the data file (the number after
.1.3.6.1.4.1.), so one data file serves any build setting of it. ROOT is the subtree the agent
registered this handler for: only values below it are served, so that a walk leaves the
subtree where the agent expects it to.
"""
import os
import re
import sys

SAMPLE_ENTERPRISE = "32473"

# snmpwalk type word -> pass_persist type word, and how the value text is taken.
TYPES = {
    "INTEGER": "integer",
    "STRING": "string",
    "Hex-STRING": "octet",
    "OID": "objectid",
    "Timeticks": "timeticks",
    "Counter32": "counter",
    "Gauge32": "gauge",
    "IpAddress": "ipaddress",
}


def key(oid):
    return tuple(int(a) for a in oid.strip(".").split("."))


def load(path, enterprise):
    mib = {}
    prefix = ".1.3.6.1.4.1." + SAMPLE_ENTERPRISE + "."
    for number, line in enumerate(open(path, encoding="utf-8"), 1):
        line = line.rstrip("\n")
        if not line.strip() or line.lstrip().startswith("#"):
            continue
        m = re.match(r"^(\.?[0-9.]+) = ([A-Za-z0-9-]+): ?(.*)$", line)
        if not m or m.group(2) not in TYPES:
            sys.exit("%s:%d: not a numeric snmpwalk line: %s" % (path, number, line))
        oid, kind, value = m.groups()
        oid = "." + oid.strip(".")
        if oid.startswith(prefix):
            oid = ".1.3.6.1.4.1." + enterprise + "." + oid[len(prefix):]
        if kind == "OID" and value.startswith(prefix):
            value = ".1.3.6.1.4.1." + enterprise + "." + value[len(prefix):]
        if kind == "STRING" and len(value) >= 2 and value[0] == '"' and value[-1] == '"':
            value = value[1:-1].replace('\\"', '"').replace("\\\\", "\\")
        if kind == "Timeticks":
            value = re.match(r"^\((\d+)\)", value).group(1)
        mib[key(oid)] = (oid, TYPES[kind], value)
    return mib


def main():
    data, log_path = sys.argv[1], sys.argv[2]
    enterprise, root = sys.argv[3], key(sys.argv[4])
    stamp, mib, order = None, {}, []
    log = open(log_path, "a", encoding="utf-8", buffering=1)
    out = sys.stdout
    for command in sys.stdin:
        command = command.strip()
        if command == "PING":
            out.write("PONG\n")
        elif command in ("get", "getnext"):
            asked = sys.stdin.readline().strip()
            info = os.stat(data)
            now = info.st_ino, info.st_mtime_ns, info.st_size
            if now != stamp:  # the printer changed: read its MIB again
                stamp = now
                mib = {k: v for k, v in load(data, enterprise).items() if k[:len(root)] == root}
                order = sorted(mib)
            log.write("%s %s\n" % (command, asked))
            k = key(asked) if asked else ()
            found = None
            if command == "get":
                found = mib.get(k)
            else:
                found = next((mib[o] for o in order if o > k), None)
            if found:
                out.write("%s\n%s\n%s\n" % found)
            else:
                out.write("NONE\n")
        elif command == "set":
            sys.stdin.readline()
            sys.stdin.readline()
            out.write("not-writable\n")
        elif command == "":
            break
        else:
            out.write("NONE\n")
        out.flush()


if __name__ == "__main__":
    main()
