# SPDX-License-Identifier: MIT
"""The tables the benchmarks print, in Markdown, each column as wide as its widest cell."""


def print_markdown_table(header, rows):
    widths = [max(len(cells[column]) for cells in [header, *rows]) for column in range(len(header))]

    def line(cells):
        return "| " + " | ".join(cell.ljust(width) for cell, width in zip(cells, widths)) + " |"

    print(line(header))
    print("|" + "|".join("-" * (width + 2) for width in widths) + "|")
    for row in rows:
        print(line(row))
