// The WebAssembly module under node, through the two calls the page's workers make:
//
//     node module_test.js MODULE EXAMPLES_DIR PROBLEM_FILE_DOC PAGE_DIR
//
// resultFile must give every bundled example's expected file and every row of the odd-input
// table of PROBLEM_FILE_DOC (docs/problem-file.md) byte for byte; explanationJson must agree with
// it on the verdict and explain every dependency truthfully, checked against a plain reference of
// the preservation test on the examples and on seeded random problems. The page's names (PAGE_DIR/names.js) must be shown as
// the command line's printable() shows them, a large report cut for the page (PAGE_DIR/cut_report.js)
// must keep every scheme that what it sends refers to, the reports that the page downloads must be
// what the tools write (as tool_outputs/ beside this file keeps it), and the worker
// (PAGE_DIR/../worker.js) must report a problem too large for the module's memory as running out
// of memory.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const {describe, it, before} = require('node:test');
const url = require('node:url');

const [modulePath, examplesDir, problemFileDocPath, pageDir] = process.argv.slice(2).map((arg) => path.resolve(arg));
const VERDICT_OF_WORD = {'fuggosegorzo': 'preserved', 'nem fugosegorzo': 'not preserved'};

let fdpreserve;
before(async () => {
  fdpreserve = await require(modulePath)();
});

function verdictWord(resultBytes) {
  const text = Buffer.from(resultBytes).toString('latin1');
  return Object.keys(VERDICT_OF_WORD).find((word) => text.endsWith('\n' + word));
}

const compareBytes = (a, b) => Buffer.compare(Buffer.from(a, 'utf8'), Buffer.from(b, 'utf8'));
const sortedNames = (names) => [...new Set(names)].sort(compareBytes);

// A problem as plain lists: {schemes: [[names]], dependencies: [{lhs, rhs}]}, each set sorted.
// Reads the usual form only (schemes, an empty line, dependencies with one arrow each), which is
// all the examples and the random problems use.
function parseUsualForm(text) {
  const lines = text.split('\n');
  if (lines[lines.length - 1] === '') {
    lines.pop();
  }
  const blank = lines.indexOf('');
  const schemeLines = blank < 0 ? lines : lines.slice(0, blank);
  const dependencyLines = blank < 0 ? [] : lines.slice(blank + 1);
  const end = dependencyLines.indexOf('');
  return {
    schemes: schemeLines.map((line) => sortedNames(line.split(','))),
    dependencies: (end < 0 ? dependencyLines : dependencyLines.slice(0, end)).map((line) => {
      const [lhs, rhs] = line.split('->');
      return {lhs: sortedNames(lhs.split(',')), rhs: sortedNames(rhs.split(','))};
    }),
  };
}

// The reference: the plain closure and the pass-by-pass preservation test, over JavaScript sets.
function closure(start, dependencies) {
  const result = new Set(start);
  for (let grew = result.size > 0; grew;) {
    grew = false;
    for (const {lhs, rhs} of dependencies) {
      if (lhs.every((name) => result.has(name)) && rhs.some((name) => !result.has(name))) {
        rhs.forEach((name) => result.add(name));
        grew = true;
      }
    }
  }
  return result;
}

function reachedByReference(problem, dependency) {
  const reached = new Set(dependency.lhs);
  for (let grew = true; grew;) {
    grew = false;
    for (const scheme of problem.schemes) {
      const inside = closure(scheme.filter((name) => reached.has(name)), problem.dependencies);
      for (const name of scheme) {
        if (inside.has(name) && !reached.has(name)) {
          reached.add(name);
          grew = true;
        }
      }
    }
  }
  return reached;
}

// Every fault of `report` as the explanation of `problem` (parseUsualForm's lists); empty when
// the report is right. A report of the wrong shape fails an assertion at once.
function faultsOfReport(problem, report) {
  const faults = [];
  const fault = (where, message) => faults.push(`${where}: ${message}`);
  const allPreserved = problem.dependencies.every(
    (dependency) => dependency.rhs.every((name) => reachedByReference(problem, dependency).has(name)));
  if (report.verdict !== (allPreserved ? 'preserved' : 'not preserved')) {
    fault('verdict', `${report.verdict}, the reference says ${allPreserved ? '' : 'not '}preserved`);
  }
  // Each scheme's own account (projection, keys, normal form) follows its line and names.
  assert.deepEqual(report.schemes.map(({line, names}) => ({line, names})),
                   problem.schemes.map((names, i) => ({line: i + 1, names})));
  assert.equal(report.dependencies.length, problem.dependencies.length, 'number of dependencies');
  report.dependencies.forEach((explained, i) => {
    const where = `dependency on line ${explained.line}`;
    const dependency = problem.dependencies[i];
    assert.deepEqual([explained.line, explained.lhs, explained.rhs],
                     [problem.schemes.length + 2 + i, dependency.lhs, dependency.rhs]);
    const reference = reachedByReference(problem, dependency);
    const preserved = dependency.rhs.every((name) => reference.has(name));
    if (explained.preserved !== preserved) {
      fault(where, `preserved is ${explained.preserved}, the reference says ${preserved}`);
      return;
    }
    if (preserved) {
      // Each step adds names of its scheme that the closure of what the reached set held inside
      // it determines; together they reach the right side.
      const reached = new Set(dependency.lhs);
      explained.steps.forEach((step, k) => {
        const scheme = problem.schemes[step.scheme];
        if (scheme === undefined) {
          fault(where, `step ${k + 1} names scheme ${step.scheme}, which does not exist`);
          return;
        }
        assert.deepEqual(step.from, scheme.filter((name) => reached.has(name)), `${where}, step ${k + 1}: from`);
        const inside = closure(step.from, problem.dependencies);
        for (const name of step.adds) {
          if (!scheme.includes(name) || !inside.has(name) || reached.has(name)) {
            fault(where, `step ${k + 1} adds ${name}, which the step does not give`);
          }
          reached.add(name);
        }
      });
      if (!dependency.rhs.every((name) => reached.has(name))) {
        fault(where, 'the steps do not reach the right side');
      }
    } else {
      // The reached set is the reference's: closed in every scheme, so the two rows that agree on
      // it alone satisfy every dependency that holds inside the schemes; and it misses the rhs.
      assert.deepEqual(explained.reached, sortedNames([...reference]), `${where}: reached`);
      assert.deepEqual(explained.missing, dependency.rhs.filter((name) => !reference.has(name)),
                       `${where}: missing`);
      const repaired = {...problem, schemes: [...problem.schemes, explained.repair]};
      if (!dependency.rhs.every((name) => reachedByReference(repaired, dependency).has(name))) {
        fault(where, `adding the scheme {${explained.repair}} does not preserve it`);
      }
    }
  });
  return faults;
}

function exampleNames() {
  return fs.readdirSync(examplesDir).filter((name) => name.endsWith('.txt')).map((name) => name.slice(0, -4)).sort();
}

describe('resultFile', () => {
  it('gives every bundled example its expected file, byte for byte', () => {
    assert.ok(exampleNames().length > 0, 'no examples found');
    for (const name of exampleNames()) {
      const problem = fs.readFileSync(path.join(examplesDir, name + '.txt'));
      const expected = fs.readFileSync(path.join(examplesDir, name + '.expected'));
      assert.deepEqual(Buffer.from(fdpreserve.resultFile(problem)), expected, name);
    }
  });

  it('gives every row of the odd-input table its documented result file', () => {
    // The notation of check_examples.py: ⏎ a line end, ␍ a carriage return, ␣ a space.
    const decode = (cell) => (cell === '(no bytes)' ? ''
      : /^`[^`]+`$/.test(cell) ? cell.slice(1, -1).replace(/⏎/g, '\n').replace(/␍/g, '\r').replace(/␣/g, ' ')
        : null);
    const lines = fs.readFileSync(problemFileDocPath, 'utf8').split('\n');
    const header = lines.findIndex((line) => /^\| Case \| Problem file \| Result file \|$/.test(line));
    assert.ok(header >= 0, `${path.basename(problemFileDocPath)} has no odd-input table`);
    let rows = 0;
    for (const line of lines.slice(header + 2)) {
      if (!line.startsWith('|')) {
        break;
      }
      const [label, problem, result] = line.slice(1, -1).split('|').map((cell) => cell.trim());
      assert.ok(decode(problem) !== null && decode(result) !== null, `row "${label}" is not in the notation`);
      assert.equal(Buffer.from(fdpreserve.resultFile(Buffer.from(decode(problem)))).toString(), decode(result), label);
      rows += 1;
    }
    assert.ok(rows > 10, `only ${rows} rows read`);
  });

  it('keeps every byte: NUL, bytes that are not UTF-8, a carriage return inside a name', () => {
    const cases = [
      {label: 'NUL bytes in names', problem: 'A\0B,C\n\nA\0B->C\n', result: 'A\0B,C\n\nA\0B->C\n\n\nfuggosegorzo'},
      {label: 'bytes that are not UTF-8', problem: '\xff,\xfe\n\n\xff->\xfe\n', result: '\xff,\xfe\n\n\xff->\xfe\n\n\nfuggosegorzo'},
      {label: 'a carriage return that is not a line end belongs to the name', problem: 'A\r,B\n\nA->B\n',
       result: 'A\r,B\n\nA->B\n\n\nnem fugosegorzo'},
    ];
    for (const {label, problem, result} of cases) {
      assert.deepEqual(Buffer.from(fdpreserve.resultFile(Buffer.from(problem, 'latin1'))),
                       Buffer.from(result, 'latin1'), label);
    }
  });

  it('grows the memory for a problem larger than the initial heap', () => {
    const initialHeap = fdpreserve.HEAPU8.length;
    let problem = '';
    for (let i = 0; i < 300000; ++i) {
      problem += `N${i},N${i + 1}\n`;
    }
    problem += '\nN0->N1\n';
    const result = Buffer.from(fdpreserve.resultFile(Buffer.from(problem)));
    assert.ok(fdpreserve.HEAPU8.length > initialHeap, 'the memory did not grow');
    assert.ok(result.equals(Buffer.from(problem + '\n\nfuggosegorzo')), 'the result file differs');
  });
});

describe('explanationJson', () => {
  it('explains every bundled example truthfully, with the verdict of its result file', () => {
    for (const name of exampleNames()) {
      const text = fs.readFileSync(path.join(examplesDir, name + '.txt'), 'utf8');
      const report = JSON.parse(fdpreserve.explanationJson(Buffer.from(text)));
      const expected = fs.readFileSync(path.join(examplesDir, name + '.expected'));
      assert.equal(report.verdict, VERDICT_OF_WORD[verdictWord(expected)], name);
      assert.deepEqual(faultsOfReport(parseUsualForm(text), report), [], name);
    }
  });

  it('agrees with the reference and with resultFile on seeded random problems', () => {
    // A small generator of problems in the usual form: few names, so closures run across schemes
    // and both verdicts come up often.
    let seed = 20240607;
    const random = (n) => {
      seed = (seed * 1103515245 + 12345) % 2147483648;
      return Math.floor((seed / 2147483648) * n);
    };
    const pool = ['A', 'B', 'C', 'D', 'E', 'Fx', 'Gy'];
    const someNames = () => Array.from({length: 1 + random(3)}, () => pool[random(pool.length)]);
    const verdicts = new Set();
    for (let round = 0; round < 400; ++round) {
      const schemes = Array.from({length: random(5)}, someNames);
      const dependencies = Array.from({length: random(6)}, () => ({lhs: someNames(), rhs: someNames()}));
      const text = schemes.map((names) => names.join(',') + '\n').join('') + '\n' +
        dependencies.map(({lhs, rhs}) => lhs.join(',') + '->' + rhs.join(',') + '\n').join('');
      const bytes = Buffer.from(text);
      const report = JSON.parse(fdpreserve.explanationJson(bytes));
      assert.deepEqual(faultsOfReport(parseUsualForm(text), report), [], text);
      assert.equal(report.verdict, VERDICT_OF_WORD[verdictWord(fdpreserve.resultFile(bytes))], text);
      verdicts.add(report.verdict);
    }
    assert.equal(verdicts.size, 2, 'the random problems never gave one of the verdicts');
  });

  it('writes names as JSON strings that keep every byte', () => {
    // bytes: the name in the problem; raw: how the JSON writes it; parsed: what JSON.parse gives.
    const cases = [
      {label: 'a byte that is not UTF-8 is a lone surrogate', bytes: [0xff], raw: '"\\udcff"', parsed: '\udcff'},
      {label: 'a truncated sequence is its bytes, each escaped', bytes: [0xe2, 0x82], raw: '"\\udce2\\udc82"',
       parsed: '\udce2\udc82'},
      {label: 'an overlong form is not UTF-8', bytes: [0xc0, 0xaf], raw: '"\\udcc0\\udcaf"', parsed: '\udcc0\udcaf'},
      {label: 'an encoded surrogate is not UTF-8', bytes: [0xed, 0xa0, 0x80], raw: '"\\udced\\udca0\\udc80"',
       parsed: '\udced\udca0\udc80'},
      {label: 'well-formed UTF-8 stays as it is', bytes: [...Buffer.from('σ€😀')], raw: '"σ€😀"', parsed: 'σ€😀'},
      {label: 'a quote and a backslash', bytes: [...Buffer.from('a"b\\c')], raw: '"a\\"b\\\\c"', parsed: 'a"b\\c'},
      {label: 'a tab and a NUL', bytes: [...Buffer.from('t\tn\0')], raw: '"t\\tn\\u0000"', parsed: 't\tn\0'},
    ];
    for (const {label, bytes, raw, parsed} of cases) {
      const name = Buffer.from(bytes);
      // "Z" sorts after every name here but "σ€😀"; either way the scheme lists both.
      const problem = Buffer.concat([name, Buffer.from(',Z\n\nZ->'), name, Buffer.from('\n')]);
      const json = fdpreserve.explanationJson(problem);
      assert.ok(json.includes(`"names": ["Z", ${raw}]`) || json.includes(`"names": [${raw}, "Z"]`),
                `${label}: ${json}`);
      const report = JSON.parse(json);
      assert.ok(report.schemes[0].names.includes(parsed), `${label}: ${JSON.stringify(report.schemes[0].names)}`);
      assert.deepEqual(report.dependencies[0].rhs, [parsed], label);
    }
  });

  it('reports a problem without dependencies as preserved', () => {
    const cases = [['an empty problem', ''], ['schemes only', 'A,B\nB,C\n'], ['no schemes', '\n']];
    for (const [label, text] of cases) {
      const report = JSON.parse(fdpreserve.explanationJson(Buffer.from(text)));
      assert.equal(report.verdict, 'preserved', label);
      assert.deepEqual(report.dependencies, [], label);
    }
  });
});

// A module of the page, imported as the page's bundle imports it.
function importPageModule(name) {
  return import(url.pathToFileURL(path.join(pageDir, name)).href);
}

describe('names on the page', () => {
  let page;
  let table;
  before(async () => {
    page = await importPageModule('names.js');
    table = await importPageModule('invisible_code_points.js');
  });
  const shownOnPage = (name) => page.shownName(name);
  // fdpreserve-explain's text report: printable(), but "" for the empty name and \x22\x22 for the
  // name made of two quotes.
  const shownByCommandLine = (bytes) => (bytes.length === 0 ? '""'
    : Buffer.from(bytes).equals(Buffer.from('""')) ? '\\x22\\x22'
      : Buffer.from(fdpreserve.printable(bytes)).toString('utf8'));

  it('shows every code point as the command line does', () => {
    // In runs of 4096 code points, each run one name; surrogates have no UTF-8 of their own.
    let escaped = 0;
    for (let first = 0; first <= 0x10ffff; first += 4096) {
      const codes = [];
      for (let code = first; code < first + 4096 && code <= 0x10ffff; ++code) {
        if (code < 0xd800 || code > 0xdfff) {
          codes.push(code);
        }
      }
      const name = String.fromCodePoint(...codes);
      const expected = shownByCommandLine(Buffer.from(name, 'utf8'));
      if (shownOnPage(name) !== expected) {
        const code = codes.find((one) => shownOnPage(String.fromCodePoint(one)) !==
          shownByCommandLine(Buffer.from(String.fromCodePoint(one), 'utf8')));
        assert.fail(`U+${code.toString(16)}: the page shows ${JSON.stringify(shownOnPage(String.fromCodePoint(code)))}`);
      }
      escaped += codes.filter((code) => /^(\\x[0-9a-f]{2})+$/.test(shownOnPage(String.fromCodePoint(code)))).length;
    }
    // Each code point of the table, and the backslash.
    const tableSize = table.INVISIBLE_CODE_POINT_RANGES.reduce((sum, [first, last]) => sum + last - first + 1, 0);
    assert.equal(escaped, tableSize + 1);
  });

  it('shows each name of a report as the command line does, whatever its bytes', () => {
    const tricky = [
      '""', '\\x22\\x22', 'a\\b', '\\', 'x\u034fy', '\u202etxt.exe', '\u3164', '\u115f\u1160', '\uffa0',
      '\u{e0100}', '\ufffe', '\u{10ffff}', '\u0085', '\u2028', '\ufeffA', 'σ€😀', 'A\0B', ' ',
    ].map((text) => Buffer.from(text, 'utf8'));
    tricky.push(Buffer.from([0xff]), Buffer.from([0xe2, 0x82]), Buffer.from([0xc0, 0xaf]),
                Buffer.from([0xed, 0xa0, 0x80]), Buffer.from([0x5c, 0xc2, 0x9b]));
    // Random names, from pieces that make escapes and invisible characters likely: neither a
    // comma nor a line end, which would split the scheme line.
    const pieces = ['\\', 'x', '2', 'A', '"', ' ', '\r', '\t', '\x7f', '\u202e', '\u034f', '\ufffe', 'σ']
      .map((text) => Buffer.from(text, 'utf8'))
      .concat([[0xff], [0x80], [0xc2], [0xe2, 0x80], [0xf3, 0xa0, 0x84, 0x80]].map((bytes) => Buffer.from(bytes)));
    let seed = 20251215;
    const random = (n) => {
      seed = (seed * 1103515245 + 12345) % 2147483648;
      return Math.floor((seed / 2147483648) * n);
    };
    const names = [...tricky];
    for (let round = 0; round < 500; ++round) {
      const name = Buffer.concat(Array.from({length: 1 + random(8)}, () => pieces[random(pieces.length)]));
      // A carriage return before the line end would belong to the line end.
      names.push(name[name.length - 1] === 0x0d ? Buffer.concat([name, Buffer.from('x')]) : name);
    }
    for (const bytes of names) {
      const report = JSON.parse(fdpreserve.explanationJson(Buffer.concat([bytes, Buffer.from('\n')])));
      assert.deepEqual(report.schemes[0].names.length, 1, bytes.toString('latin1'));
      const name = report.schemes[0].names[0];
      assert.equal(shownOnPage(name), shownByCommandLine(bytes), JSON.stringify(bytes.toString('latin1')));
    }
  });
});

// The textbook's passes of `dependency` by the reference: every scheme of every pass, until a
// pass adds nothing. Rows as the worker gives them, sets sorted.
function passesByReference(problem, dependency) {
  const rows = [];
  const result = new Set(dependency.lhs);
  for (let pass = 1, added = true; added && problem.schemes.length > 0; ++pass) {
    added = false;
    problem.schemes.forEach((scheme, index) => {
      const shared = scheme.filter((name) => result.has(name));
      const full = closure(shared, problem.dependencies);
      const adds = scheme.filter((name) => full.has(name) && !result.has(name));
      rows.push({pass, scheme: index, shared, closure: sortedNames([...full]), adds});
      adds.forEach((name) => result.add(name));
      added = added || adds.length > 0;
    });
  }
  return rows;
}

describe('the passes and closures that the worker works out for the page', () => {
  let cut;
  before(async () => {
    cut = await importPageModule('cut_report.js');
  });

  it('gives each dependency\'s passes row by row, and each row\'s closure step by step, as the textbook does', () => {
    for (const name of exampleNames()) {
      const text = fs.readFileSync(path.join(examplesDir, name + '.txt'), 'utf8');
      const problem = parseUsualForm(text);
      const report = JSON.parse(fdpreserve.explanationJson(Buffer.from(text)));
      const held = {report, job: 1, bytes: Buffer.from(text)};
      problem.dependencies.forEach((dependency, index) => {
        const label = `${name}, dependency ${index}`;
        const {answer: passes} = cut.answerQuestion({ask: 1, job: 1, passes: index}, held, fdpreserve);
        assert.deepEqual(passes.trace, passesByReference(problem, dependency), label);
        assert.equal(passes.trace_complete, true, label);
        for (const row of passes.trace) {
          assert.deepEqual(passes.schemes[row.scheme], {line: report.schemes[row.scheme].line,
                                                        names: report.schemes[row.scheme].names}, label);
        }
        passes.trace.forEach((row, rowIndex) => {
          const {answer: steps} = cut.answerQuestion({ask: 2, job: 1, closure: index, row: rowIndex}, held, fdpreserve);
          // Each step fires a dependency whose lhs the result holds, and adds what its rhs adds.
          const grown = new Set(row.shared);
          for (const step of steps.steps) {
            const fired = problem.dependencies[step.dependency];
            assert.ok(fired.lhs.every((n) => grown.has(n)), `${label}, row ${rowIndex}: a step fired early`);
            assert.deepEqual(step.adds, fired.rhs.filter((n) => !grown.has(n)), `${label}, row ${rowIndex}`);
            step.adds.forEach((n) => grown.add(n));
          }
          assert.deepEqual([steps.of, steps.closure, sortedNames([...grown])], [row.shared, row.closure, row.closure],
                           `${label}, row ${rowIndex}`);
        });
      });
      assert.match(cut.answerQuestion({ask: 3, job: 1, passes: problem.dependencies.length}, held, fdpreserve).error,
                   /no dependency/, name);
    }
  });
});

describe('a large report cut for the page', () => {
  let cut;
  before(async () => {
    cut = await importPageModule('cut_report.js');
  });

  // The scheme indices that the views read from what a cut report sends.
  function referredSchemes(report) {
    const lossless = report.lossless || {};
    return [
      ...Object.values(report.dependencies).flatMap((dependency) => [...(dependency.steps || []), ...(dependency.trace || [])]
        .map((step) => step.scheme)),
      ...(lossless.steps || []).flatMap((step) => step.rows),
      ...(lossless.row === undefined ? [] : [lossless.row]),
    ];
  }

  function cutReportOf(text) {
    const report = JSON.parse(fdpreserve.explanationJson(Buffer.from(text)));
    return {report, sent: cut.reportForPage(report, []).report};
  }

  it('keeps every scheme that its dependencies and its chase refer to', () => {
    const cases = [
      // The chase ends on scheme 2400, which holds every name, without a step: only the final row
      // refers to it.
      ['a final row and no step', Array.from({length: 2500}, (_, i) => (i === 2400
        ? Array.from({length: 2500}, (__, j) => 'A' + j).join(',') : 'A' + i)).join('\n') + '\n'],
      // The derivation of K->B and the chase's steps run through schemes 2050 and 2080, past those
      // sent first.
      ['steps through late schemes', Array.from({length: 2100}, (_, i) => (i === 2050 ? 'K,A' : i === 2080 ? 'K,B' : 'K'))
        .join('\n') + '\n\nK->B\n'],
    ];
    for (const [label, text] of cases) {
      const {report, sent} = cutReportOf(text);
      assert.equal(sent.scheme_count, report.schemes.length, label);
      assert.ok(!Array.isArray(sent.schemes), label + ': the report is cut');
      for (const index of referredSchemes(sent)) {
        assert.deepEqual(sent.schemes[index], report.schemes[index], `${label}: scheme ${index}`);
      }
    }
  });

  it('sends a bounded number of diagnostics and places, with their counts', () => {
    const {report, sent} = cutReportOf('A\n\n' + Array.from({length: 3000}, (_, i) => `A->x${i}`).join('\n') + '\n');
    assert.equal(report.diagnostics.length, 3000);
    assert.equal(sent.diagnostics.length, cut.SENT_DIAGNOSTICS);
    assert.equal(sent.diagnostic_count, 3000);
    const access = cut.createReportAccess(sent, () => Promise.reject(new Error('not asked')));
    assert.equal(access.diagnosticCount, 3000);
    assert.equal(access.diagnosticAt(1999).line, 2002);
    assert.equal(access.diagnosticAt(2000), undefined);
    const oneLine = cutReportOf('A,B\n\nA->' + Array.from({length: 5000}, (_, i) => 'x' + i).join(',') + '\n').sent;
    assert.equal(oneLine.diagnostics[0].places.length, cut.SENT_PLACES);
    assert.equal(oneLine.diagnostics[0].place_count, 5000);
    assert.equal(oneLine.diagnostic_places, 5000);
  });

  it('is asked for the rest only of the report of its own check, else answers with an error', () => {
    const text = Array.from({length: 2500}, (_, i) => 'A' + i).join('\n') + '\n';
    const {report} = cutReportOf(text);
    const held = {report, job: 7, bytes: Buffer.from(text)};
    const question = {ask: 1, job: 7, list: 'schemes', from: 2100, to: 2150};
    assert.deepEqual(cut.answerQuestion(question, held, fdpreserve), {ask: 1, answer: report.schemes.slice(2100, 2150)});
    for (const holding of [null, {...held, job: 6}]) {
      assert.match(cut.answerQuestion(question, holding, fdpreserve).error, /no longer at hand/);
    }
  });

  // The page's questions answered as the worker answers them, from the report that it holds.
  function workerHolding(held) {
    return (query) => {
      const reply = cut.answerQuestion({...query, ask: 1, job: held.job}, held, fdpreserve);
      return 'error' in reply ? Promise.reject(new Error(reply.error)) : Promise.resolve(reply.answer);
    };
  }

  it('sends every line and which dependencies are lost, and the dependencies themselves a page at a time', async () => {
    // 2,100 schemes S_i,T_i and 2,500 dependencies S_i->T_i (i = j mod 2100), each derived through
    // its own scheme, past those sent first; the 650th of every 700 lost instead.
    const text = Array.from({length: 2100}, (_, i) => `S${i},T${i}\n`).join('') + '\n' +
      Array.from({length: 2500}, (_, j) => `S${j % 2100}->${j % 700 === 650 ? 'U' : 'T' + (j % 2100)}\n`).join('');
    const {report, sent} = cutReportOf(text);
    const lost = report.dependencies.flatMap((dependency, index) => (dependency.preserved ? [] : [index]));
    assert.deepEqual(lost, [650, 1350, 2050]);
    assert.ok(!Array.isArray(sent.dependencies), 'the dependencies are cut');
    assert.equal(sent.dependency_count, 2500);
    assert.deepEqual([...sent.dependency_lines], report.dependencies.map((dependency) => dependency.line));
    assert.deepEqual([...sent.lost_dependencies], lost);
    const access = cut.createReportAccess(sent, workerHolding({report, job: 1, bytes: Buffer.from(text)}));
    assert.equal(access.dependencyCount, 2500);
    assert.deepEqual([...access.lostDependencies], lost);
    // What the list opens on is at hand: the first ones, the page of the first lost one, the lost ones.
    for (const index of [0, 199, 650, 699, 1350, 2050]) {
      assert.deepEqual(access.dependencyAt(index), report.dependencies[index], `dependency ${index}`);
    }
    assert.equal(access.dependencyAt(1000), undefined);
    assert.equal(access.indexOfLine(report.dependencies[2400].line), 2400);
    assert.equal(access.indexOfLine(1), -1, 'a scheme\'s line');
    // A page past them comes from the worker with the schemes that its steps go through.
    const page = Array.from({length: 50}, (_, i) => 2000 + i);
    assert.equal(access.schemeAt(2010), undefined);
    const fetched = await access.dependenciesAt(page);
    assert.deepEqual(fetched, page.map((index) => report.dependencies[index]));
    for (const step of fetched.flatMap((dependency) => dependency.steps)) {
      assert.deepEqual(access.schemeAt(step.scheme), report.schemes[step.scheme], `scheme ${step.scheme}`);
    }
    assert.deepEqual(access.dependencyAt(2049), report.dependencies[2049], 'kept once fetched');
    // A closure's steps name the dependencies that fire, which the page may not hold.
    const steps = await access.closureSteps(2400, 300);
    assert.ok(steps.steps.length > 0);
    for (const step of steps.steps) {
      const {line, lhs, rhs} = report.dependencies[step.dependency];
      assert.deepEqual(steps.dependencies[step.dependency], {line, lhs, rhs});
    }
  });

  it('names the dependencies of the relation\'s cover steps and lost list by the check\'s lines', () => {
    let named = 0;
    for (const name of exampleNames()) {
      const bytes = fs.readFileSync(path.join(examplesDir, name + '.txt'));
      const report = JSON.parse(fdpreserve.explanationJson(bytes));
      const relation = cut.relationForPage(JSON.parse(fdpreserve.normalizationJson(bytes)), report.dependencies);
      for (const index of [...relation.cover.steps.map((step) => step.dependency), ...relation.decomposition.lost]) {
        const {line, lhs, rhs} = report.dependencies[index];
        assert.deepEqual(relation.named[index], {line, lhs, rhs}, `${name}, dependency ${index}`);
        named += 1;
      }
    }
    assert.ok(named > 10, `only ${named} named`);
  });

  it('fails once on the page\'s side when the worker cannot answer, and never asks again', async () => {
    const {sent} = cutReportOf(Array.from({length: 2500}, (_, i) => 'A' + i).join('\n') + '\n');
    let asked = 0;
    const access = cut.createReportAccess(sent, () => {
      asked += 1;
      return Promise.reject(new Error('no report here'));
    });
    assert.equal(access.schemeAt(0).line, 1);
    assert.equal(access.schemeAt(2300), undefined);
    assert.deepEqual((await access.schemesIn(0, 2)).map((scheme) => scheme.line), [1, 2]);
    for (let attempt = 0; attempt < 3; ++attempt) {
      await assert.rejects(access.schemesIn(2300, 2350), /no report here/);
    }
    assert.equal(asked, 1);
  });
});

describe('the reports that the page offers for download', () => {
  // What the tools write, kept by tool_outputs.py: NAME.explain.json, .md and .tex and
  // NAME.normalize.json, .md and .tex, for the problem NAME.txt (an example, or one of its own).
  const outputs = path.join(__dirname, 'tool_outputs');
  const names = fs.readdirSync(outputs).filter((file) => file.endsWith('.explain.md')).map((file) => file.slice(0, -'.explain.md'.length));
  let cut;
  before(async () => {
    cut = await importPageModule('cut_report.js');
  });

  it('are what the command line writes for the file of the same name, byte for byte', async () => {
    assert.ok(names.length >= 10, 'the examples and the problems written by hand');
    for (const name of names) {
      const fileName = name + '.txt';
      const problem = fs.existsSync(path.join(examplesDir, fileName)) ? path.join(examplesDir, fileName) : path.join(outputs, fileName);
      const bytes = fs.readFileSync(problem);
      const stored = (suffix) => fs.readFileSync(path.join(outputs, `${name}.${suffix}`));
      assert.deepEqual(Buffer.from(fdpreserve.explanationJson(bytes)), stored('explain.json'), fileName);
      // As the worker answers the page, from the problem it holds.
      const held = {report: JSON.parse(fdpreserve.explanationJson(bytes)), job: 1, bytes};
      for (const [download, format, suffix] of [['explanation', 'markdown', 'explain.md'], ['explanation', 'latex', 'explain.tex'],
                                                ['relation', 'json', 'normalize.json'], ['relation', 'markdown', 'normalize.md'],
                                                ['relation', 'latex', 'normalize.tex']]) {
        const reply = cut.answerQuestion({ask: 1, job: 1, download, format, fileName}, held, fdpreserve);
        assert.equal(reply.error, undefined, `${fileName} ${suffix}`);
        assert.deepEqual(Buffer.from(await reply.answer.arrayBuffer()), stored(suffix), `${fileName} ${suffix}`);
      }
    }
  });
});

describe('a problem too large for the memory', () => {
  // More than the module's whole memory may grow to (2 GiB): _malloc cannot give it room. The
  // array is never written, so it takes no memory of the machine's.
  const tooLarge = () => new Uint8Array(2 ** 31);

  it('is refused with an OutOfMemoryError before anything is copied', () => {
    for (const call of ['resultFile', 'explanationJson']) {
      assert.throws(() => fdpreserve[call](tooLarge()), {name: 'OutOfMemoryError'}, call);
    }
    // The module goes on working.
    assert.equal(Buffer.from(fdpreserve.resultFile(Buffer.from('A,B\n\nA->B\n'))).toString(),
                 'A,B\n\nA->B\n\n\nfuggosegorzo');
  });

  it('is reported by the worker as running out of memory', async () => {
    const answers = [];
    // The worker's scope: what it posts, and the module it finds there.
    const self = {postMessage: (answer) => answers.push(answer)};
    globalThis.self = self;
    globalThis.createFdpreserveModule = () => Promise.resolve(fdpreserve);
    await importPageModule('../worker.js');
    for (const kind of ['explanation', 'result-file']) {
      self.onmessage({data: {job: 1, kind, bytes: tooLarge()}});
    }
    await new Promise((resolve) => setTimeout(resolve, 0));
    assert.deepEqual(answers, [{job: 1, kind: 'explanation', error: 'the check ran out of memory'},
                               {job: 1, kind: 'result-file', error: 'the check ran out of memory'}]);
  });
});
