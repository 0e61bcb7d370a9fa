#!/usr/bin/env python3
"""Writes the seed corpus of the layout ticket fuzz target into fuzz/seeds: a page list line, a
job ticket from print_tickets.py keywords and, after a line "--", a sparse page ticket.

  make_seeds.py
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", ".."))
import print_tickets  # noqa: E402  (the filters' shared ticket helper)

SEEDS = {
    "nup-duplex": ("1-3,5", ["--nup", "4in1", "--nup-border", "Line", "--duplex", "Duplex",
                             "--binding-for-filter", "ShortedgeTop"], ["--sparse", "--media", "Label"]),
    "booklet-covers": ("2,4-9", ["--duplex", "Booklet", "--front-cover", "PrintDuplex,TRAY2",
                                 "--back-cover", "Blank,LCT=zq:LCT", "--document-duplex", "TwoSidedLongEdge"], []),
    "per-page": ("1-4000000000", ["--per-page", "3,PrintSimplex", "--per-page", "3,PrintDuplex",
                                  "--per-page", "4,Blank,Index1", "--chapter", "1,7"], ["--sparse", "--rotate180"]),
    "half-size": ("9", ["--duplex", "BookletNoreduction", "--half-paper", "A5", "--bind-shift", "2500",
                        "--image-shift", "10,20,30,40", "--capability", "ZQdmImageShiftPrint=Driver"],
                  ["--sparse", "--orientation", "Landscape"]),
    "user-paper": ("1,", ["--paper", "UserPaper2", "--size", "10000,20000", "--device-name", "zq:UserPaper2",
                          "--combination", "2In1", "--private-prefix", "ns0001", "--no-psk", "--zq-insert", "CoverPage"],
                   ["--sparse", "--input-tray", "TRAY9"]),
}


def main():
    folder = os.path.join(HERE, "seeds")
    os.makedirs(folder, exist_ok=True)
    for name, (pages, job, page) in SEEDS.items():
        text = pages + "\n" + print_tickets.make(job)
        if page:
            text += "\n--\n" + print_tickets.make(page)
        with open(os.path.join(folder, name), "w", encoding="utf-8") as f:
            f.write(text)


if __name__ == "__main__":
    main()
