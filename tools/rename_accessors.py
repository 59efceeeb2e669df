#!/usr/bin/env python3
"""One-off: every process-wide service of the game is reached as `Type::Instance()`.

Kept for merging branches written before the rename: run it over a tree (`python3
tools/rename_accessors.py DIR...`); it is idempotent.
"""
import re
import sys
from pathlib import Path

RULES = [
    (r"\b(SceneMgr|GlobalGameManager|LoginSystem|LangProxy|SimpleSingleton<\w+>|SelfCreatingSingleton<\w+>)::GetSingleton\b", r"\1::Instance"),
    (r"\bBrixelManager::instance\b", r"BrixelManager::Instance"),
    (r"\b(UGUINativeAdRoot|ThirdSDK|AnalyticsTool|AdTool|AdManager|Common|Banner|Interstitial|Reward|Native)::inst\b", r"\1::Instance"),
    (r"\b(AppSettings|Navigation)::Get\(\)", r"\1::Instance()"),
    # declarations and unqualified calls inside the classes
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


def main(dirs):
    for d in dirs:
        for path in Path(d).rglob("*"):
            if path.suffix not in (".h", ".cpp") or not path.is_file():
                continue
            text = path.read_text(encoding="utf-8", errors="surrogateescape")
            new = text
            for pattern, repl in RULES:
                new = re.sub(pattern, repl, new)
            if new != text:
                path.write_text(new, encoding="utf-8", errors="surrogateescape")
                print(path)


if __name__ == "__main__":
    main(sys.argv[1:] or ["src", "app", "tests", "bench", "fuzz"])
