#!/usr/bin/env python3
"""The code-shape renames, kept so a branch written before them can be brought in line:
`python3 tools/renames.py [DIR...]` (default: src app tests bench fuzz tools). Idempotent.

* every process-wide service is reached as `Type::Instance()`;
* constants are UPPER_SNAKE (`kBarWidth` -> `BAR_WIDTH`).
"""
import re
import sys
from pathlib import Path

ACCESSORS = [
    (r"\b(SceneMgr|GlobalGameManager|LoginSystem|LangProxy|SimpleSingleton<\w+>|SelfCreatingSingleton<\w+>)::GetSingleton\b",
     r"\1::Instance"),
    (r"\bBrixelManager::instance\b", r"BrixelManager::Instance"),
    (r"\b(UGUINativeAdRoot|ThirdSDK|AnalyticsTool|AdTool|AdManager|Common|Banner|Interstitial|Reward|Native)::inst\b",
     r"\1::Instance"),
    (r"\b(AppSettings|Navigation)::Get\(\)", r"\1::Instance()"),
    (r"static (\w+)\* GetSingleton\(\)", r"static \1* Instance()"),
    (r"static (\w+)& GetSingleton\(\)", r"static \1& Instance()"),
    (r"static T& GetSingleton\(\)", r"static T& Instance()"),
    (r"static (\w+)\* instance\(\);", r"static \1* Instance();"),
    (r"static (\w+)& inst\(\);", r"static \1& Instance();"),
    (r"static (\w+)\* inst\(\);", r"static \1* Instance();"),
    (r"static const AppSettings& Get\(\);", r"static const AppSettings& Instance();"),
    (r"static Navigation& Get\(\);", r"static Navigation& Instance();"),
    (r"(?<![\w:.>])inst\(\)(?=[.\s;)])", r"Instance()"),
    (r"(?<![\w:.>])instance\(\) == manager \? manager : instance\(\)", r"Instance() == manager ? manager : Instance()"),
]

# Names that look like kConstants but belong to libraries.
FOREIGN = {"kMillisecond", "kMicrosecond", "kNanosecond", "kSecond"}
K_DEFINITION = re.compile(r"\b(?:constexpr|const)\b[^;=(){}]*?\b(k[A-Z][A-Za-z0-9]*)\s*(?:=|\[|\{)")


SPELLED = {"kDeg2Rad": "DEG_TO_RAD", "kRad2Deg": "RAD_TO_DEG"}


def upper_snake(name):
    if name in SPELLED:
        return SPELLED[name]
    body = name[1:]
    return re.sub(r"(?<=[a-z0-9])(?=[A-Z])|(?<=[A-Z])(?=[A-Z][a-z])", "_", body).upper()


def sources(dirs):
    for d in dirs:
        for path in Path(d).rglob("*"):
            if path.suffix in (".h", ".cpp") and path.is_file():
                yield path


def main(dirs):
    files = list(sources(dirs))
    texts = {p: p.read_text(encoding="utf-8", errors="surrogateescape") for p in files}
    constants = set()
    for text in texts.values():
        constants.update(n for n in K_DEFINITION.findall(text) if n not in FOREIGN)
    rules = ACCESSORS + [(rf"\b{n}\b", upper_snake(n)) for n in sorted(constants)]
    for path, text in texts.items():
        new = text
        for pattern, repl in rules:
            new = re.sub(pattern, repl, new)
        if new != text:
            path.write_text(new, encoding="utf-8", errors="surrogateescape")
            print(path)


if __name__ == "__main__":
    main(sys.argv[1:] or ["src", "app", "tests", "bench", "fuzz", "tools"])
