#!/usr/bin/env python3
"""Pixel checks on a screenshot for the end-to-end tests.

  pixels.py PNG pixel X Y                          prints "R G B" of one pixel
  pixels.py PNG count X0 Y0 X1 Y1 RRGGBB [TOL]     prints how many pixels of the box match the colour
  pixels.py PNG bbox X0 Y0 X1 Y1 RRGGBB [TOL]      prints "x0 y0 x1 y1" of the matching pixels ("none" if none)
  pixels.py PNG differ X0 Y0 X1 Y1 RRGGBB [TOL]    prints how many pixels of the box do NOT match the colour
  pixels.py PNG same X0 Y0 X1 Y1 OTHER DX DY [TOL] prints how many pixels of the box differ from those of the
                                                   box moved by DX DY in the picture OTHER
  pixels.py PNG columns X0 Y0 X1 Y1 RRGGBB TOL MIN prints the x of each column of the box with at least MIN
                                                   matching pixels (a line running down the box), one a line
  pixels.py PNG counts RRGGBB TOL X0 Y0 X1 Y1 ...  prints, on one line, how many pixels of each box match the
                                                   colour (many boxes of one picture, read once)
  pixels.py PNG bboxes RRGGBB TOL X0 Y0 X1 Y1 ...  "bbox" of several boxes, one line each (the picture read once)
  pixels.py PNG changes OTHER TOL X0 Y0 X1 Y1 ...  for each box, one a line, "N x0 y0 x1 y1": how many of its pixels
                                                   differ by more than TOL from the same pixels of the picture
                                                   OTHER (of the same size), and the box around them ("0 none"
                                                   when none does)
  pixels.py PNG paper X0 X1 Y                      prints "x0 y0 x1 y1", the empty page of a drawing around row Y:
                                                   the longest run of page pixels (white, or the light blue of the
                                                   grid) of the row between X0 and X1, and the run of page pixels
                                                   up and down the column a quarter into it ("none" without any)

PNG may be any picture convert reads; a binary PPM (*.ppm) is read directly, which is quicker.
Boxes are inclusive screen pixels; TOL is the largest difference allowed per channel (default 24).
"""
import subprocess
import sys


def load(path):
    # A picture already in the binary PPM form is read as it is (much faster than converting a PNG).
    if path.endswith(".ppm"):
        with open(path, "rb") as f:
            data = f.read()
    else:
        data = subprocess.run(["convert", path, "ppm:-"], check=True, capture_output=True).stdout
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            pos = data.index(b"\n", pos)
            continue
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    pos += 1
    if fields[0] != b"P6" or fields[3] != b"255":
        sys.exit("unexpected picture format")
    return int(fields[1]), int(fields[2]), data[pos:]


def matches(rgb, want, tol):
    return all(abs(a - b) <= tol for a, b in zip(rgb, want))


def main(argv):
    width, height, px = load(argv[1])
    op = argv[2]

    def at(x, y):
        i = (y * width + x) * 3
        return px[i], px[i + 1], px[i + 2]

    if op == "pixel":
        print(*at(int(argv[3]), int(argv[4])))
        return
    if op == "counts":
        want = tuple(int(argv[3][i:i + 2], 16) for i in (0, 2, 4))
        tol, counts = int(argv[4]), []
        for k in range(5, len(argv) - 3, 4):
            bx0, by0, bx1, by1 = (int(v) for v in argv[k:k + 4])
            bx0, by0, bx1, by1 = max(bx0, 0), max(by0, 0), min(bx1, width - 1), min(by1, height - 1)
            counts.append(sum(1 for y in range(by0, by1 + 1) for x in range(bx0, bx1 + 1)
                              if matches(at(x, y), want, tol)))
        print(*counts)
        return
    if op == "bboxes":
        want = tuple(int(argv[3][i:i + 2], 16) for i in (0, 2, 4))
        tol = int(argv[4])
        boxes = [int(v) for v in argv[5:]]
        for i in range(0, len(boxes), 4):
            x0, y0, x1, y1 = boxes[i:i + 4]
            x0, y0, x1, y1 = max(x0, 0), max(y0, 0), min(x1, width - 1), min(y1, height - 1)
            hits = [(x, y) for y in range(y0, y1 + 1) for x in range(x0, x1 + 1) if matches(at(x, y), want, tol)]
            if not hits:
                print("none")
            else:
                print(min(h[0] for h in hits), min(h[1] for h in hits), max(h[0] for h in hits), max(h[1] for h in hits))
        return
    if op == "changes":
        owidth, oheight, opx = load(argv[3])
        if (owidth, oheight) != (width, height):
            sys.exit("the pictures differ in size")
        tol, boxes = int(argv[4]), [int(v) for v in argv[5:]]
        for k in range(0, len(boxes), 4):
            x0, y0, x1, y1 = boxes[k:k + 4]
            x0, y0, x1, y1 = max(x0, 0), max(y0, 0), min(x1, width - 1), min(y1, height - 1)
            n, box = 0, None
            for y in range(y0, y1 + 1):
                row = y * width * 3
                a, b = px[row + x0 * 3:row + (x1 + 1) * 3], opx[row + x0 * 3:row + (x1 + 1) * 3]
                if a == b:  # most rows of two screenshots are byte for byte the same
                    continue
                for i in range(0, len(a), 3):
                    if a[i:i + 3] != b[i:i + 3] and not matches(a[i:i + 3], b[i:i + 3], tol):
                        n += 1
                        x = x0 + i // 3
                        box = [x, y, x, y] if box is None else [min(box[0], x), box[1], max(box[2], x), y]
            print(n, *(box or ["none"]))
        return
    if op == "paper":
        x0, x1, y = int(argv[3]), int(argv[4]), int(argv[5])

        def paper(x, y):
            return at(x, y) in ((255, 255, 255), (192, 192, 255))

        best, start = None, None
        for x in range(max(x0, 0), min(x1, width - 1) + 2):
            if x <= min(x1, width - 1) and paper(x, y):
                start = x if start is None else start
            elif start is not None:
                if best is None or x - start > best[1] - best[0] + 1:
                    best = (start, x - 1)
                start = None
        if best is None:
            print("none")
            return
        cx = best[0] + (best[1] - best[0]) // 4
        top, bottom = y, y
        while top > 0 and paper(cx, top - 1):
            top -= 1
        while bottom < height - 1 and paper(cx, bottom + 1):
            bottom += 1
        print(best[0], top, best[1], bottom)
        return
    x0, y0, x1, y1 = (int(v) for v in argv[3:7])
    x0, y0, x1, y1 = max(x0, 0), max(y0, 0), min(x1, width - 1), min(y1, height - 1)
    if op == "same":
        owidth, oheight, opx = load(argv[7])
        dx, dy = int(argv[8]), int(argv[9])
        tol = int(argv[10]) if len(argv) > 10 else 24

        def other(x, y):
            if not (0 <= x < owidth and 0 <= y < oheight):
                return None
            i = (y * owidth + x) * 3
            return opx[i], opx[i + 1], opx[i + 2]

        print(sum(1 for y in range(y0, y1 + 1) for x in range(x0, x1 + 1)
                  if other(x + dx, y + dy) is None or not matches(at(x, y), other(x + dx, y + dy), tol)))
        return
    want = tuple(int(argv[7][i:i + 2], 16) for i in (0, 2, 4))
    tol = int(argv[8]) if len(argv) > 8 else 24
    hits = [(x, y) for y in range(y0, y1 + 1) for x in range(x0, x1 + 1) if matches(at(x, y), want, tol)]
    if op == "count":
        print(len(hits))
    elif op == "differ":
        print((x1 - x0 + 1) * (y1 - y0 + 1) - len(hits))
    elif op == "columns":
        least, per_column = int(argv[9]), {}
        for hx, _ in hits:
            per_column[hx] = per_column.get(hx, 0) + 1
        for x in range(x0, x1 + 1):
            if per_column.get(x, 0) >= least:
                print(x)
    elif op == "bbox":
        if not hits:
            print("none")
        else:
            xs, ys = [h[0] for h in hits], [h[1] for h in hits]
            print(min(xs), min(ys), max(xs), max(ys))
    else:
        sys.exit("unknown operation " + op)


if __name__ == "__main__":
    main(sys.argv)
