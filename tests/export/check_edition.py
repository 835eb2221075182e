#!/usr/bin/env python3
"""Checks an edition folder made by quintaro-export.

Every .html page must parse as HTML5 without a single parse error, carry a
language, a character set, a title and one h1, give every picture an
alternative text, and every link (a href, img src, link href) must name a file
of the edition. Every page and picture must be reachable from index.html.
Prints what is wrong and exits 1; exits 0 when nothing is.
"""
import os
import sys

import html5lib

NS = "{http://www.w3.org/1999/xhtml}"


def links(tree):
    for element in tree.iter():
        tag = element.tag.replace(NS, "")
        if tag in ("a", "link") and element.get("href") is not None:
            yield element.get("href")
        if tag == "img":
            yield element.get("src")


def check_page(folder, name, problems):
    path = os.path.join(folder, name)
    parser = html5lib.HTMLParser(strict=True, namespaceHTMLElements=True)
    with open(path, "rb") as page:
        data = page.read()
    try:
        tree = parser.parse(data)
    except Exception as error:  # html5lib raises ParseError in strict mode
        problems.append(f"{name}: does not parse: {error}")
        return []
    root = tree
    if not root.get("lang"):
        problems.append(f"{name}: <html> has no lang")
    if root.find(f"{NS}head/{NS}meta[@charset='utf-8']") is None:
        problems.append(f"{name}: no <meta charset=\"utf-8\">")
    title = root.find(f"{NS}head/{NS}title")
    if title is None or not (title.text or "").strip():
        problems.append(f"{name}: no title")
    if len(root.findall(f".//{NS}h1")) != 1:
        problems.append(f"{name}: not exactly one h1")
    for image in root.iter(f"{NS}img"):
        if not (image.get("alt") or "").strip():
            problems.append(f"{name}: an img without alt text")
    found = []
    for target in links(root):
        if not target or "/" in target or "\\" in target or target.startswith("."):
            problems.append(f"{name}: link {target!r} leaves the edition")
        elif not os.path.isfile(os.path.join(folder, target)):
            problems.append(f"{name}: link {target!r} names no file of the edition")
        else:
            found.append(target)
    return found


def main():
    if len(sys.argv) != 2:
        print("usage: check_edition.py EDITION_DIR", file=sys.stderr)
        return 2
    folder = sys.argv[1]
    problems = []
    pages = sorted(f for f in os.listdir(folder) if f.endswith(".html"))
    if "index.html" not in pages:
        problems.append("no index.html")
    targets = {page: check_page(folder, page, problems) for page in pages}

    reached, waiting = set(), ["index.html"]
    while waiting:
        page = waiting.pop()
        if page in reached:
            continue
        reached.add(page)
        waiting.extend(t for t in targets.get(page, []) if t.endswith(".html"))
        reached.update(t for t in targets.get(page, []) if not t.endswith(".html"))
    for name in sorted(os.listdir(folder)):
        if name.endswith((".html", ".png")) and name not in reached:
            problems.append(f"{name}: not reachable from index.html")

    for problem in problems:
        print(problem)
    print(f"{len(pages)} pages checked, {len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
