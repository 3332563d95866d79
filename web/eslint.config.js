// ESLint over the page's modules, its worker, the module's face, the build script and the tests
// that load the module under Node. Run from the repository's root, so that one base path holds
// web/ and tests/web/:
//   node web/node_modules/eslint/bin/eslint.js --config web/eslint.config.js web tests/web
import js from '@eslint/js';
import globals from 'globals';

export default [
  {ignores: ['web/node_modules/']},
  js.configs.recommended,
  {
    rules: {
      'eqeqeq': 'error',
      'no-var': 'error',
      'prefer-const': 'error',
      'no-implicit-globals': 'error',
      'no-unused-vars': ['error', {caughtErrors: 'none'}],
    },
  },
  {
    files: ['web/page/**/*.js', 'web/worker.js'],
    languageOptions: {sourceType: 'module', globals: {...globals.browser}},
  },
  {
    files: ['web/worker.js'],
    languageOptions: {globals: {...globals.worker}},
  },
  {
    // Emscripten appends it to the module's own code, in whose scope these names are defined.
    files: ['web/module_api.js'],
    languageOptions: {
      sourceType: 'script',
      globals: {...globals.browser, Module: 'writable', HEAPU8: 'readonly', _malloc: 'readonly', _free: 'readonly',
                _fdpreserveAnswerSize: 'readonly', _fdpreserveResultFile: 'readonly',
                _fdpreserveExplanationJson: 'readonly', _fdpreservePrintable: 'readonly',
                _fdpreserveTraceJson: 'readonly', _fdpreserveClosureStepsJson: 'readonly',
                _fdpreserveNormalizationJson: 'readonly', _fdpreserveProposalProblem: 'readonly',
                _fdpreserveExplanationDocument: 'readonly', _fdpreserveNormalizationDocument: 'readonly'},
    },
    rules: {'no-var': 'off', 'no-implicit-globals': 'off'},
  },
  {
    files: ['tests/web/**/*.js'],
    languageOptions: {sourceType: 'commonjs', globals: {...globals.node}},
  },
  {
    files: ['web/build_page.mjs', 'web/eslint.config.js'],
    languageOptions: {sourceType: 'module', globals: {...globals.node}},
  },
];
