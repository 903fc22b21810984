"""Seeded banknote numbers and the list lines as fixed patterns, for comparing with grep -F -f."""

import random

# Latin capitals that print like Cyrillic ones, folded as the checking core folds them.
LOOK_ALIKES = str.maketrans("ABCEHKMOPTXY", "АВСЕНКМОРТХУ")
CAPITALS = "АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ"


def list_patterns(list_bytes, encoding="cp1251"):
    """The list's lines as a number would have to contain them: trailing TAB and blanks
    dropped, look-alikes folded; blank lines dropped, since they match nothing."""
    text = list_bytes.decode(encoding)
    lines = text.split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    patterns = []
    for line in lines:
        line = line.removesuffix("\r").rstrip("\t ").translate(LOOK_ALIKES)
        if line:
            patterns.append(line)
    return patterns


def numbers(seed, count, patterns, listed_share=0.02):
    """`count` numbers of two capitals and 1 to 8 digits, mostly random (seven digits, as printed
    on the notes), a share of them made from list lines with digits added."""
    rng = random.Random(seed)
    usable = [p for p in patterns if len(p) <= 10]
    result = []
    for _ in range(count):
        if rng.random() < listed_share:
            base = rng.choice(usable)
            extra = rng.randint(0, 10 - len(base))
            result.append(base + "".join(rng.choice("0123456789") for _ in range(extra)))
        else:
            digits = rng.randint(1, 8) if rng.random() < 0.1 else 7
            result.append(rng.choice(CAPITALS) + rng.choice(CAPITALS) +
                          "".join(rng.choice("0123456789") for _ in range(digits)))
    return result
