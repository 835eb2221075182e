#!/usr/bin/env python3
"""Prints what a reader of an edition page sees of its text, as an HTML5
parser reads it: the page's title, each heading, picture's alternative text,
link, marked span and preformatted block, one "kind: text" line each, in page
order. A page that does not parse without an error prints "parse error: ..."
and exits 1.
"""
import sys

import html5lib

NS = "{http://www.w3.org/1999/xhtml}"
KINDS = ("title", "h1", "h2", "a", "span", "pre")


def main():
    if len(sys.argv) != 2:
        print("usage: page_texts.py PAGE", file=sys.stderr)
        return 2
    parser = html5lib.HTMLParser(strict=True, namespaceHTMLElements=True)
    with open(sys.argv[1], "rb") as page:
        try:
            tree = parser.parse(page.read())
        except Exception as error:  # html5lib raises ParseError in strict mode
            print(f"parse error: {error}")
            return 1
    for element in tree.iter():
        kind = element.tag.replace(NS, "")
        if kind == "img":
            print(f"alt: {element.get('alt')}")
        elif kind in KINDS:
            print(f"{kind}: {''.join(element.itertext())}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
