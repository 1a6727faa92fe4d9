// Input and expected output of the rich-text cleaner, shared by the jsdom run and the browser run.

export const CLEANING_CASES: readonly (readonly [string, string, string])[] = [
  [
    'plain formatting survives',
    '<b>bold</b> <i>it</i> <u>u</u> <s>s</s><br><em>e</em><strong>st</strong><strike>k</strike>',
    '<b>bold</b> <i>it</i> <u>u</u> <s>s</s><br><em>e</em><strong>st</strong><strike>k</strike>',
  ],
  ['event attributes go', '<span onclick="alert(1)" ONMOUSEOVER="x()">hi</span>', '<span>hi</span>'],
  ['script goes with its content', 'a<script>alert(1)</script>b', 'ab'],
  [
    'dangerous containers go with their content',
    '<style>*{}</style><iframe src="x"></iframe><form><input value="v">f</form><math><mi>x</mi></math><svg><g>s</g></svg><noscript>n</noscript><video>v</video>t',
    't',
  ],
  ['unknown elements are unwrapped', '<section><h1>Title <code>x</code></h1><img src="a.png" onerror="alert(1)"></section>', 'Title x'],
  ['formatting elements lose every attribute', '<b class="c" style="color:red" id="i">x</b><br data-x="1">', '<b>x</b><br>'],
  [
    'span keeps style and dir only',
    '<span class="c" dir=" RTL " title="t" style="color: red">x</span>',
    '<span dir="rtl" style="color: red">x</span>',
  ],
  ['an unknown dir goes', '<p dir="up">x</p>', '<p>x</p>'],
  [
    'lists keep dir only',
    '<ul dir="ltr" style="color:red"><li dir="auto" class="x">a</li></ul><ol type="a"><li>b</li></ol>',
    '<ul dir="ltr"><li dir="auto">a</li></ul><ol><li>b</li></ol>',
  ],
  [
    'a url() colour goes, other declarations stay',
    '<span style="color: url(x); font-weight: bold; FONT-SIZE : 12PX">x</span>',
    '<span style="font-weight: bold; font-size: 12PX">x</span>',
  ],
  [
    'unlisted properties and bad values go',
    '<div style="position:fixed; color: #12; background-color: rgb(1, 2, 3); line-height: 1.4; letter-spacing: -0.5px; font-style: oblique; text-align: justify">x</div>',
    '<div style="background-color: rgb(1, 2, 3); line-height: 1.4; letter-spacing: -0.5px; font-style: oblique; text-align: justify">x</div>',
  ],
  ['colour functions with letters inside go', '<span style="color: rgb(var(--x)); background-color: hsl(10deg, 5%, 5%)">x</span>', '<span>x</span>'],
  [
    'escapes, comments and imports in values go',
    '<span style="font-family: a\\62 c; color: red/**/; font-weight: bold">x</span>',
    '<span style="font-weight: bold">x</span>',
  ],
  [
    'font family and decoration lists',
    '<span style="font-family: \'Noto Sans\', Arial-Black, serif; text-decoration: underline line-through">x</span>',
    '<span style="font-family: \'Noto Sans\', Arial-Black, serif; text-decoration: underline line-through">x</span>',
  ],
  [
    'font weights in hundreds only',
    '<span style="font-weight: 950">a</span><span style="font-weight: 700">b</span>',
    '<span>a</span><span style="font-weight: 700">b</span>',
  ],
  ['declarations without a colon are dropped, an empty result removes style', '<p style="color; ; ">x</p>', '<p>x</p>'],
  [
    'a web link gets rel and keeps _blank',
    '<a href="https://example.org/a?b=1" target="_BLANK" rel="opener" title="t">x</a>',
    '<a href="https://example.org/a?b=1" target="_blank" rel="noopener noreferrer">x</a>',
  ],
  ['another target goes', '<a href="http://example.org" target="top">x</a>', '<a href="http://example.org" rel="noopener noreferrer">x</a>'],
  ['mailto is allowed', '<a href="mailto:someone@example.org">m</a>', '<a href="mailto:someone@example.org" rel="noopener noreferrer">m</a>'],
  ['javascript links become plain text', '<a href="javascript:alert(1)" target="_blank" rel="x">x</a>', '<a>x</a>'],
  [
    'scheme hidden by white space and control characters',
    '<a href="java&#9;script:alert(1)">x</a><a href=" jav&#x0A;ascript:alert(1)">y</a>',
    '<a>x</a><a>y</a>',
  ],
  ['other schemes go', '<a href="data:text/html,x">d</a><a href="vbscript:x">v</a><a href="file:///etc/passwd">f</a>', '<a>d</a><a>v</a><a>f</a>'],
  ['protocol-relative links go', '<a href="//evil.example/x">x</a>', '<a>x</a>'],
  ['credentials in a link make it plain text', '<a href="https://user:pass@example.org/">x</a>', '<a>x</a>'],
  ['relative paths keep their href', '<a href="notes/page.html#top">x</a>', '<a href="notes/page.html#top" rel="noopener noreferrer">x</a>'],
  [
    'white space is removed from a kept address',
    '<a href=" https://exa mple.org/ ">x</a>',
    '<a href="https://example.org/" rel="noopener noreferrer">x</a>',
  ],
  ['a broken https address goes', '<a href="https://[::1">x</a>', '<a>x</a>'],
  ['nested removal inside unwrapped elements', '<table><tr><td><script>x()</script>cell</td></tr></table>', 'cell'],
  ['text is escaped on the way out', '&lt;script&gt;alert(1)&lt;/script&gt;', '&lt;script&gt;alert(1)&lt;/script&gt;'],
  ['comments pass as inert text of the markup', '<!-- note -->x', '<!-- note -->x'],
  ['empty input', '', ''],
];
